/*
 * Sets up a VELKOR V4 import: turns multi-process mode off, then copies the layer filter and the
 * hidden-entities mode from the V4 option record into the engine's options. No representation rule
 * is applied here, so the importer's modes are left as they stand. If the record is missing, the
 * method logs that and returns before the engine options are touched.
 */
#include "import_quarn/velkor_v4_importer.h"

#include "import_quarn/format_option_rules.h"
#include "model/enums/import_option_translations.h"
#include "ostrel/quarn/import_options_velkor_v4.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/import_records.h"

namespace zqk::quarn {

std::wstring VelkorV4Importer::name() const { return L"VELKOR V4 importer"; }
FormatList VelkorV4Importer::formats() const { return ImporterFormats::velkorV4(); }
std::shared_ptr<IConverter> VelkorV4Importer::create() const { return std::make_shared<VelkorV4Importer>(); }

void VelkorV4Importer::applyFormatOptions(const ImportOptions& options) {
    LogLine(4) << "VELKOR V4 importer started";
    multiProcess = false;
    const auto record = options.formatOptionsAs<imp::OptionsVelkorV4>(imp::OptionsVelkorV4::kNumber);
    if (!record) {
        LogLine(2) << "VelkorV4 format options are absent";
        return;
    }
    updateEngineOptions<QOBOstImportOptionsVelkorV4>(policy, [&](QOBOstImportOptionsVelkorV4& engine) {
        engine.SetImportLayerFilter(QOBOstWString(record->layerFilter()));
        engine.SetTranslateHiddenEntitiesMode(toQOBOstTranslateHiddenEntitiesModeType(record->hiddenEntitiesMode()));
    });
}

}  // namespace zqk::quarn
