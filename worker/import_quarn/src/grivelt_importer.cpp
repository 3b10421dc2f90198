/*
 * Carries the Grivelt format record over to the engine's import options. The Parasolid mode
 * decides which of two engine option classes is updated, and one template fills either of them.
 * Assembly detection comes first and does not depend on the record; without a record the engine's
 * options are left untouched.
 */
#include "import_quarn/grivelt_importer.h"

#include "core/spine/engine_module.h"
#include "import_quarn/format_option_rules.h"
#include "model/enums/import_option_translations.h"
#include "model/enums/persistent_name_flags.h"
#include "ostrel/quarn/import_options_grivelt.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"

namespace zqk::quarn {

namespace {

// The version the engine reads files of, whatever release wrote them.
constexpr auto kFileVersionSupportMode = static_cast<QOBOstFileVersionSupportModeType>(2);

// Both engine classes take the same values in the same order.
template <class EngineOptions>
void fillGriveltOptions(EngineOptions& engine, const imp::OptionsGrivelt& record, const std::wstring& inputPath) {
    engine.SetFileVersionSupportMode(kFileVersionSupportMode);
    engine.SetTranslateHiddenEntitiesMode(toQOBOstTranslateHiddenEntitiesModeType(record.hiddenEntitiesMode()));
    engine.SetTranslateSuppressedEntitiesMode(
        toQOBOstTranslateSuppressedEntitiesModeType(record.suppressedEntitiesMode()));
    // The engine's flag answer says nothing the import could act on.
    (void)engine.SetImportProductStructureMode(toQOBOstImportProductStructureMode(record.productStructureMode()));
    engine.SetVisuPMIProcessingMode(toQOBOstVisuPMIProcessingMode(record.visuPMIProcessingMode()));
    // The engine gets the record's search folders followed by the input file's own folder, so
    // components lying beside the assembly can be found even when the record names no folder.
    engine.SetAssemblyPathSearchStrategy(QOBOstWString(searchPathText(record.assemblySearchPaths(), inputPath)),
                                         toQOBOstAssemblyPathPrefType(record.assemblyPathPreference()));
    // An empty name means no configuration was asked for, so the setter is not called and the
    // options keep what they hold.
    if (!record.importConfiguration().empty())
        engine.SetImportConfiguration(QOBOstWString(record.importConfiguration()));
    engine.SetPersistentNameProcessingMode(makePersistentNameFlagWord(record.persistentNameModes()));
}

}  // namespace

std::wstring GriveltImporter::name() const { return L"Grivelt importer"; }
FormatList GriveltImporter::formats() const { return ImporterFormats::grivelt(); }
std::shared_ptr<IConverter> GriveltImporter::create() const { return std::make_shared<GriveltImporter>(); }

void GriveltImporter::applyFormatOptions(const ImportOptions& options) {
    // Read once, so the variant named in the log is also the one whose options are set below.
    const EParasolidMode mode = QobOstModule::getParasolidMode();
    LogLine(4) << L"Grivelt " << parasolidVariantWord(mode) << L" importer started";
    // Lowered first, so "Pump.GRVASM" counts as an assembly too. This stands before the record
    // check because the run picks its processing mode from it even when the record is absent.
    multiProcess = endsWith(lowerCasedPath(options.path()), L"grvasm");
    const auto record = options.formatOptionsAs<imp::OptionsGrivelt>(imp::OptionsGrivelt::kNumber);
    if (!record) {
        LogLine(2) << "Grivelt format options are absent";
        return;
    }
    // Hands over the importer's own members, which steer the later run: representation selects the
    // stages, and the others decide on preview graphics, root-level visualization and the extra
    // PMI pass.
    applyRuleA(*record, {representation, previewGraphics, rootVisualization, visuPMI});
    if (isDirectMode(mode)) applyOptionsDirect(options, *record);
    else applyOptionsKernel(options, *record);
}

void GriveltImporter::applyOptionsDirect(const ImportOptions& options, const imp::OptionsGrivelt& record) {
    // The lambda holds record and options by reference, so it is meant to run within this call.
    updateEngineOptions<QOBOstImportOptionsGriveltDirect>(
        policy, [&](QOBOstImportOptionsGriveltDirect& engine) { fillGriveltOptions(engine, record, options.path()); });
}

void GriveltImporter::applyOptionsKernel(const ImportOptions& options, const imp::OptionsGrivelt& record) {
    // Differs from the direct variant in the engine class alone; a setting added to the shared
    // template reaches both.
    updateEngineOptions<QOBOstImportOptionsGrivelt>(
        policy, [&](QOBOstImportOptionsGrivelt& engine) { fillGriveltOptions(engine, record, options.path()); });
}

}  // namespace zqk::quarn
