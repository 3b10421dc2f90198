/*
 * Prepares the engine for Inventor files by copying the import options into the shared policy.
 * applyFormatOptions first derives multiProcess from the file name, then looks up the Inventor
 * record, runs rule A on the representation and graphics members and fills the engine's options.
 * Without a record it stops after the first step.
 */
#include "import_quarn/inventor_importer.h"

#include "import_quarn/format_option_rules.h"
#include "model/enums/import_option_translations.h"
#include "model/enums/persistent_name_flags.h"
#include "ostrel/quarn/import_options_inventor.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/import_records.h"

namespace zqk::quarn {

std::wstring InventorImporter::name() const { return L"Inventor importer"; }
FormatList InventorImporter::formats() const { return ImporterFormats::inventor(); }
std::shared_ptr<IConverter> InventorImporter::create() const { return std::make_shared<InventorImporter>(); }

void InventorImporter::applyFormatOptions(const ImportOptions& options) {
    LogLine(4) << "Inventor importer started";
    // Set before the record is looked up, so it holds even when no options were given. The path is
    // lower-cased first: "Pump.IAM" gives true, "Pump.ipt" false.
    multiProcess = endsWith(lowerCasedPath(options.path()), L"iam");
    const auto record = options.formatOptionsAs<imp::OptionsInventor>(imp::OptionsInventor::kNumber);
    if (!record) {
        LogLine(2) << "Inventor format options are absent";
        return;
    }
    applyRuleA(*record, {representation, previewGraphics, rootVisualization, visuPMI});
    updateEngineOptions<QOBOstImportOptionsInventor>(policy, [&](QOBOstImportOptionsInventor& engine) {
        engine.SetTranslateHiddenEntitiesMode(toQOBOstTranslateHiddenEntitiesModeType(record->hiddenEntitiesMode()));
        engine.SetTranslateSuppressedEntitiesMode(
            toQOBOstTranslateSuppressedEntitiesModeType(record->suppressedEntitiesMode()));
        engine.SetActiveStateProcessingMode(toQOBOstActiveStateProcessingModeType(record->activeStateProcessingMode()));
        // Search text and preference are set in one call; the input path is part of what the text
        // is built from.
        engine.SetAssemblyPathSearchStrategy(
            QOBOstWString(searchPathText(record->assemblySearchPaths(), options.path())),
            toQOBOstAssemblyPathPrefType(record->assemblyPathPreference()));
        engine.SetPersistentNameProcessingMode(makePersistentNameFlagWord(record->persistentNameModes()));
    });
}

}  // namespace zqk::quarn
