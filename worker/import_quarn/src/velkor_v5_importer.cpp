/*
 * Sets up a VELKOR V5 import from the file path and the V5 option record. The path alone decides
 * on multi-process mode; the record then goes through applyRuleA with the importer's mode members
 * and, setting by setting, into the engine's options. Without a record the method logs that and
 * returns after the multi-process decision, so neither the rule nor the engine options are
 * applied.
 */
#include "import_quarn/velkor_v5_importer.h"

#include "import_quarn/format_option_rules.h"
#include "model/enums/import_option_translations.h"
#include "model/enums/persistent_name_flags.h"
#include "ostrel/quarn/import_options_velkor_v5.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/import_records.h"

namespace zqk::quarn {

namespace {
// The version the engine reads files of, whatever release wrote them.
constexpr auto kFileVersionSupportMode = static_cast<QOBOstFileVersionSupportModeType>(2);
}  // namespace

std::wstring VelkorV5Importer::name() const { return L"VELKOR V5 importer"; }
FormatList VelkorV5Importer::formats() const { return ImporterFormats::velkorV5(); }
std::shared_ptr<IConverter> VelkorV5Importer::create() const { return std::make_shared<VelkorV5Importer>(); }

void VelkorV5Importer::applyFormatOptions(const ImportOptions& options) {
    LogLine(4) << "VELKOR V5 importer started";
    // Lower-cased once so that both ending tests below ignore case.
    const std::wstring lowerPath = lowerCasedPath(options.path());
    // Decided before the record is looked up, so it holds even without options: a path ending in
    // "VLKProduct" gives true, any other ending false.
    multiProcess = endsWith(lowerPath, L"vlkproduct");
    const auto record = options.formatOptionsAs<imp::OptionsVelkorV5>(imp::OptionsVelkorV5::kNumber);
    if (!record) {
        LogLine(2) << "VELKOR V5 format options are absent";
        return;
    }
    // The rule runs before the ending test below, so that a saved visualization file keeps its
    // representation whatever the rule chose.
    applyRuleA(*record, {representation, previewGraphics, rootVisualization, visuPMI});
    // A saved visualization file holds nothing else.
    if (endsWith(lowerPath, L"qvr")) representation = kVisualizationOnly;

    updateEngineOptions<QOBOstImportOptionsVelkorV5>(policy, [&](QOBOstImportOptionsVelkorV5& engine) {
        engine.SetFileVersionSupportMode(kFileVersionSupportMode);
        engine.SetProcessInWorkObject(toQOBOstProcessInWorkObjectModeType(record->processInWorkObject()));
        engine.SetAssemblyUnfoldedViewMode(toQOBOstOptionAssemblyUnfoldedViewMode(record->assemblyUnfoldedViewMode()));
        engine.SetVisuPMIProcessingMode(toQOBOstVisuPMIProcessingMode(record->visuPMIProcessingMode()));
        engine.SetProcessMfgDataMode(toQOBOstProcessMfgDataModeType(record->processMfgDataMode()));
        engine.SetTranslateHiddenEntitiesMode(toQOBOstTranslateHiddenEntitiesModeType(record->hiddenEntitiesMode()));
        engine.SetTranslateSuppressedEntitiesMode(
            toQOBOstTranslateSuppressedEntitiesModeType(record->suppressedEntitiesMode()));
        engine.SetNameProcessingMode(toQOBOstNameProcessingModeType(record->nameProcessingMode()));
        // Product files name their parts' places themselves: only the preference counts.
        engine.SetAssemblyPathSearchStrategy(QOBOstWString(std::wstring()),
                                             toQOBOstAssemblyPathPrefType(record->assemblyPathPreference()));
        engine.SetEdgeAttributesMode(toQOBOstEdgeAttributeModeType(record->edgeAttributeMode()));
        // Unlike the settings above, this one takes a list of modes, which is folded into a single
        // flag word for the engine.
        engine.SetPersistentNameProcessingMode(makePersistentNameFlagWord(record->persistentNameModes()));
    });
}

}  // namespace zqk::quarn
