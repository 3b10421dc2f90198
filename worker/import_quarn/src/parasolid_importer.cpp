/*
 * Describes the Parasolid importer to its callers and carries the format's options into the
 * policy. The option step logs the mode, turns multiProcess off and then hands the hidden-entities
 * choice to the engine options kept in the policy.
 */
#include "import_quarn/parasolid_importer.h"

#include "core/spine/engine_module.h"
#include "import_quarn/format_option_rules.h"
#include "model/enums/import_option_translations.h"
#include "ostrel/quarn/import_options_parasolid.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/import_records.h"

namespace zqk::quarn {

std::wstring ParasolidImporter::name() const { return L"Parasolid importer"; }
FormatList ParasolidImporter::formats() const { return ImporterFormats::parasolid(); }
std::shared_ptr<IConverter> ParasolidImporter::create() const { return std::make_shared<ParasolidImporter>(); }

void ParasolidImporter::applyFormatOptions(const ImportOptions& options) {
    // One engine class serves both modes; the mode only names itself here.
    const EParasolidMode mode = QobOstModule::getParasolidMode();
    LogLine(4) << L"Parasolid " << (isDirectMode(mode) ? L"Direct" : L"Kernel") << L" importer started";
    // Set before the record is looked for, so it holds also when the format options are absent; in
    // that case the engine options are not updated here.
    multiProcess = false;
    const auto record = options.formatOptionsAs<imp::OptionsParasolid>(imp::OptionsParasolid::kNumber);
    if (!record) {
        LogLine(2) << "Parasolid format options are absent";
        return;
    }
    updateEngineOptions<QOBOstImportOptionsParasolid>(policy, [&](QOBOstImportOptionsParasolid& engine) {
        engine.SetTranslateHiddenEntitiesMode(toQOBOstTranslateHiddenEntitiesModeType(record->hiddenEntitiesMode()));
    });
}

}  // namespace zqk::quarn
