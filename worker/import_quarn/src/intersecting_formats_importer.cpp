/*
 * Serves Creo, NX and Solid Edge with one importer, because their file names overlap: .asm and
 * .prt alone do not tell the system. applyFormatOptions decides by name pattern first and, where
 * that is not enough, by markers in the first bytes of the file. The chosen applier takes its
 * record from the import options and writes it into the shared policy, for NX and Solid Edge
 * through the engine class that fits the Parasolid mode. The Solid Edge path also sets
 * keepWorkplanes, which filterPartEntities reads later.
 */
#include "import_quarn/intersecting_formats_importer.h"

#include "core/frame/encoding.h"
#include "core/spine/engine_module.h"
#include "core/utils/file_names.h"
#include "import_quarn/format_option_rules.h"
#include "model/enums/import_option_translations.h"
#include "model/enums/persistent_name_flags.h"
#include "ostrel/quarn/import_options_creo.h"
#include "ostrel/quarn/import_options_nx.h"
#include "ostrel/quarn/import_options_solid_edge.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"
#include "zqk_api/workplane_entity.h"

#include <fstream>
#include <mutex>
#include <string_view>

namespace zqk::quarn {

namespace {

// The version the engine reads files of, whatever release wrote them.
constexpr auto kFileVersionSupportMode = static_cast<QOBOstFileVersionSupportModeType>(2);

// Whole-name patterns, matched against the lower-cased path.
constexpr const wchar_t* kAssembly = LR"(.*\.asm)";
// Needs digits after the extension: "pump.asm.12" matches here but not kAssembly, which has to end
// in ".asm".
constexpr const wchar_t* kVersionedAssembly = LR"(.*\.asm\.\d+)";
constexpr const wchar_t* kSheetMetal = LR"(.*\.psm)";
constexpr const wchar_t* kVersionedPart = LR"(.*\.prt\.\d+)";
constexpr const wchar_t* kSolidEdgePart = LR"(.*\.par)";
constexpr const wchar_t* kPart = LR"(.*\.prt)";

// Finds the marker at any position in the head, not just at its start.
bool headHas(std::string_view head, std::string_view marker) { return head.find(marker) != std::string_view::npos; }

// One template fills both the direct and the kernel options class, so the two variants cannot
// drift apart. It relies on both classes having the same setters.
template <class EngineOptions>
void fillNXOptions(EngineOptions& engine, const imp::OptionsNX& record, const std::wstring& inputPath) {
    engine.SetTranslateHiddenEntitiesMode(toQOBOstTranslateHiddenEntitiesModeType(record.hiddenEntitiesMode()));
    engine.SetTranslateSuppressedEntitiesMode(
        toQOBOstTranslateSuppressedEntitiesModeType(record.suppressedEntitiesMode()));
    engine.SetTranslateFreeCurvesMode(toQOBOstTranslateFreeCurvesModeType(record.translateFreeCurvesMode()));
    engine.SetTranslateFreePointsMode(toQOBOstTranslateFreePointsModeType(record.translateFreePointsMode()));
    engine.SetVisuPMIProcessingMode(toQOBOstVisuPMIProcessingMode(record.visuPMIProcessingMode()));
    engine.SetAssemblyPathSearchStrategy(QOBOstWString(searchPathText(record.assemblySearchPaths(), inputPath)),
                                         toQOBOstAssemblyPathPrefType(record.assemblyPathPreference()));
    // An empty configuration name is not passed on, which leaves the engine's own setting as it
    // was.
    if (!record.importConfiguration().empty())
        engine.SetImportConfiguration(QOBOstWString(record.importConfiguration()));
    engine.SetPersistentNameProcessingMode(makePersistentNameFlagWord(record.persistentNameModes()));
}

// Sets fewer values than the NX version: suppressed entities, free points, PMI processing and a
// configuration name are not handed over here.
template <class EngineOptions>
void fillSolidEdgeOptions(EngineOptions& engine, const imp::OptionsSolidEdge& record, const std::wstring& inputPath) {
    engine.SetTranslateHiddenEntitiesMode(toQOBOstTranslateHiddenEntitiesModeType(record.hiddenEntitiesMode()));
    engine.SetTranslateFreeCurvesMode(toQOBOstTranslateFreeCurvesModeType(record.translateFreeCurvesMode()));
    engine.SetAssemblyPathSearchStrategy(QOBOstWString(searchPathText(record.assemblySearchPaths(), inputPath)),
                                         toQOBOstAssemblyPathPrefType(record.assemblyPathPreference()));
    engine.SetPersistentNameProcessingMode(makePersistentNameFlagWord(record.persistentNameModes()));
}

}  // namespace

IntersectingFormatsImporter::IntersectingFormatsImporter() = default;
IntersectingFormatsImporter::~IntersectingFormatsImporter() = default;

std::wstring IntersectingFormatsImporter::name() const {
    return L"Common importer for Creo Elements/Pro (Pro/ENGINEER), NX and Solid Edge formats";
}

FormatList IntersectingFormatsImporter::formats() const {
    // The three lists are joined in the order Creo, NX, Solid Edge. Nothing removes duplicates, so
    // an entry found in two lists would appear twice.
    FormatList formats = ImporterFormats::creo();
    for (FormatList more : {ImporterFormats::nx(), ImporterFormats::solidEdge()})
        formats.insert(formats.end(), more.begin(), more.end());
    return formats;
}

std::shared_ptr<IConverter> IntersectingFormatsImporter::create() const {
    return std::make_shared<IntersectingFormatsImporter>();
}

// Returns kHeadSize characters whatever happens. The buffer starts as spaces, so a file that is
// missing or shorter than the read leaves blanks that match no marker. kHeadBytesRead must not
// exceed kHeadSize, since the read writes straight into the buffer.
std::string IntersectingFormatsImporter::readHead(const std::wstring& path) {
    std::string head(kHeadSize, ' ');
    const std::string ansiPath = mp::wideToAnsi(path);
    std::ifstream file(ansiPath);
    if (!file) {
        // Not an error: with no marker found the name alone decides.
        LogLine(2) << "Cannot open input file: " << ansiPath;
        return head;
    }
    file.read(head.data(), static_cast<std::streamsize>(kHeadBytesRead));
    return head;
}

void IntersectingFormatsImporter::applyFormatOptions(const ImportOptions& options) {
    LogLine(4) << "Common importer for Creo, NX and Solid Edge started";
    const std::wstring lowerPath = lowerCasedPath(options.path());
    const auto matches = [&lowerPath](const wchar_t* pattern) { return matchesFileNamePattern(lowerPath, pattern); };

    // These lines can only switch multiProcess on; a value that is already true stays true. Sheet
    // metal files count here along with the two assembly patterns.
    multiProcess = multiProcess || matches(kAssembly);
    multiProcess = multiProcess || matches(kVersionedAssembly);
    multiProcess = multiProcess || matches(kSheetMetal);

    // Numbered versions are Creo's alone.
    if (matches(kVersionedPart) || matches(kVersionedAssembly)) {
        applyCreoOptions(options);
        return;
    }
    // These two extensions settle the matter by name, so the file is not opened for them.
    if (matches(kSheetMetal) || matches(kSolidEdgePart)) {
        applySolidEdgeOptions(options);
        return;
    }

    const std::string head = readHead(options.path());
    // Whatever follows, the Creo options come first; a second applier overrides its choice.
    applyCreoOptions(options);
    // An .asm file stays with Creo when ASSEMBLY occurs in its head. Otherwise the Solid Edge
    // options are applied on top. A file that cannot be opened has a blank head and so takes the
    // Solid Edge way.
    if (matches(kAssembly) && !headHas(head, "#UGC:2 ASSEMBLY") && !headHas(head, "ASSEMBLY")) {
        applySolidEdgeOptions(options);
        return;
    }
    // Same idea for .prt: "gear.prt" with "#UGC:2 PART" in its head keeps the Creo options alone,
    // while one without PART gets NX options after them. If no NX record was supplied,
    // applyNXOptions returns early and the Creo settings remain in force.
    if (matches(kPart) && !headHas(head, "#UGC:2 PART") && !headHas(head, "PART")) {
        // The SPLMSSTR test is written to the log only; NX options are applied whichever way it
        // comes out.
        LogLine(5) << "first 32 bytes has SPLMSSTR: " << (headHas(head, "SPLMSSTR") ? "true" : "false");
        applyNXOptions(options);
    }
}

void IntersectingFormatsImporter::applyCreoOptions(const ImportOptions& options) {
    const auto record = options.formatOptionsAs<imp::OptionsCreo>(imp::OptionsCreo::kNumber);
    // Without a record the policy and the representation and graphics members stay untouched. The
    // NX and Solid Edge appliers follow the same rule.
    if (!record) {
        LogLine(4) << "Creo format options were not provided";
        return;
    }
    LogLine(4) << "Applying Creo options to Ostrel";
    applyRuleA(*record, {representation, previewGraphics, rootVisualization, visuPMI});
    updateEngineOptions<QOBOstImportOptionsCreo>(policy, [&](QOBOstImportOptionsCreo& engine) {
        engine.SetFileVersionSupportMode(kFileVersionSupportMode);
        engine.SetTranslateHiddenEntitiesMode(toQOBOstTranslateHiddenEntitiesModeType(record->hiddenEntitiesMode()));
        engine.SetTranslateSuppressedEntitiesMode(
            toQOBOstTranslateSuppressedEntitiesModeType(record->suppressedEntitiesMode()));
        engine.SetTranslateConstructionGeometriesMode(
            toQOBOstTranslateConstructionGeometriesModeType(record->translateConstructionGeometriesMode()));
        engine.SetVisuPMIProcessingMode(toQOBOstVisuPMIProcessingMode(record->visuPMIProcessingMode()));
        // The input path goes along with the configured paths, as searchPathText builds the final
        // search text from both.
        engine.SetAlternatePSSearchPaths(QOBOstWString(searchPathText(record->alternateSearchPaths(), options.path())));
        if (!record->importConfiguration().empty())
            engine.SetImportConfiguration(QOBOstWString(record->importConfiguration()));
        engine.SetPersistentNameProcessingMode(makePersistentNameFlagWord(record->persistentNameModes()));
    });
}

void IntersectingFormatsImporter::applyNXOptions(const ImportOptions& options) {
    const auto record = options.formatOptionsAs<imp::OptionsNX>(imp::OptionsNX::kNumber);
    if (!record) {
        LogLine(4) << "NX format options were not provided";
        return;
    }
    // The mode is asked for on each call and selects the engine options class. Both branches write
    // the same values, so only the type differs.
    const EParasolidMode mode = QobOstModule::getParasolidMode();
    LogLine(4) << L"Applying NX " << parasolidVariantWord(mode) << L" options to Ostrel";
    // NX goes through rule B, while Creo and Solid Edge use rule A on the same four members.
    applyRuleB(*record, {representation, previewGraphics, rootVisualization, visuPMI});
    if (isDirectMode(mode)) applyNXOptionsDirect(options, *record);
    else applyNXOptionsKernel(options, *record);
}

void IntersectingFormatsImporter::applyNXOptionsDirect(const ImportOptions& options, const imp::OptionsNX& record) {
    updateEngineOptions<QOBOstImportOptionsNXDirect>(
        policy, [&](QOBOstImportOptionsNXDirect& engine) { fillNXOptions(engine, record, options.path()); });
}

void IntersectingFormatsImporter::applyNXOptionsKernel(const ImportOptions& options, const imp::OptionsNX& record) {
    updateEngineOptions<QOBOstImportOptionsNX>(
        policy, [&](QOBOstImportOptionsNX& engine) { fillNXOptions(engine, record, options.path()); });
}

void IntersectingFormatsImporter::applySolidEdgeOptions(const ImportOptions& options) {
    const auto record = options.formatOptionsAs<imp::OptionsSolidEdge>(imp::OptionsSolidEdge::kNumber);
    if (!record) {
        LogLine(4) << "Solid Edge format options were not provided";
        return;
    }
    const EParasolidMode mode = QobOstModule::getParasolidMode();
    LogLine(4) << L"Applying Solid Edge " << parasolidVariantWord(mode) << L" options to Ostrel";
    applyRuleA(*record, {representation, previewGraphics, rootVisualization, visuPMI});
    if (isDirectMode(mode)) applySolidEdgeOptionsDirect(options, *record);
    else applySolidEdgeOptionsKernel(options, *record);
    // The free planes mode is not given to the engine. It is kept as a flag instead, true only for
    // mode 1, and takes effect when part entities are filtered. The early return above leaves the
    // flag as it was.
    keepWorkplanes = static_cast<int>(record->translateFreePlanesMode()) == 1;
}

void IntersectingFormatsImporter::applySolidEdgeOptionsDirect(const ImportOptions& options,
                                                              const imp::OptionsSolidEdge& record) {
    updateEngineOptions<QOBOstImportOptionsSolidEdgeDirect>(policy, [&](QOBOstImportOptionsSolidEdgeDirect& engine) {
        fillSolidEdgeOptions(engine, record, options.path());
    });
}

void IntersectingFormatsImporter::applySolidEdgeOptionsKernel(const ImportOptions& options,
                                                              const imp::OptionsSolidEdge& record) {
    updateEngineOptions<QOBOstImportOptionsSolidEdge>(
        policy, [&](QOBOstImportOptionsSolidEdge& engine) { fillSolidEdgeOptions(engine, record, options.path()); });
}

// Builds a new list without the workplanes unless keepWorkplanes is set. With five entities of
// which two are workplanes, the result holds three. The input list is not changed and nothing is
// deleted, so the dropped entities still belong to whoever handles that list.
ENTITY_LIST IntersectingFormatsImporter::filterPartEntities(const ENTITY_LIST& entities) {
    if (keepWorkplanes) return entities;
    ENTITY_LIST kept;
    for (ENTITY* entity : entities)
        if (!isWorkplaneEntity(entity)) kept.add(entity);
    return kept;
}

}  // namespace zqk::quarn
