/*
 * Prepares a VELKOR V4 import: boundary representation is fixed, and the option record contributes
 * only the handling of hidden entities. The record is still required.
 */
#include "import_connect/velkor_v4_importer.h"

#include "format_option_rules.h"
#include "option_entries.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/import_records.h"

namespace zqk::ostrel::connect {

std::wstring VelkorV4Importer::name() const { return L"VELKOR V4 importer (Connect)"; }
FormatList VelkorV4Importer::formats() const { return ImporterFormats::velkorV4(); }
std::shared_ptr<IConverter> VelkorV4Importer::create() const { return std::make_shared<VelkorV4Importer>(); }

void VelkorV4Importer::applyFormatOptions(const ImportOptions& options) {
    LogLine(4) << "VELKOR V4 importer started (Connect)";
    const auto record = options.formatOptionsAs<imp::OptionsVelkorV4>(imp::OptionsVelkorV4::kNumber);
    // Returning here leaves the representation and the import mode untouched by this method, even
    // though neither depends on the record.
    if (!record) {
        LogLine(2) << "VelkorV4 format options are absent";
        return;
    }
    addRepresentation(textOptions, "BRep");
    addModeFlag(textOptions, "TranslateHiddenEntities", record->hiddenEntitiesMode(), 1);
    importMode = kEntities;
}

}  // namespace zqk::ostrel::connect
