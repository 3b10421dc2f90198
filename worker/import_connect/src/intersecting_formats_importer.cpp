/*
 * Serves three formats whose file extensions overlap, and works out which one a file belongs to.
 * Names with a version number or an extension used by one format decide at once; a plain .asm or
 * .prt is told apart by markers in the first bytes of the file. The matching record is then turned
 * into text options and an import mode. Each of the three apply methods does nothing but log when
 * its record is absent, which lets the caller try Creo's first and another format's after it.
 */
#include "import_connect/intersecting_formats_importer.h"

#include "core/frame/encoding.h"
#include "core/spine/engine_module.h"
#include "core/utils/file_names.h"
#include "format_option_rules.h"
#include "import_quarn/format_option_rules.h"
#include "option_entries.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/import_records.h"

#include <fstream>
#include <string>
#include <string_view>

namespace zqk::ostrel::connect {
namespace {

// Whole-name patterns, matched against the lower-cased path.
constexpr const wchar_t* kVersionedPart = LR"(.*\.prt\.\d+)";
// The number is required: "frame.asm.12" matches, while "frame.asm" is left to the plain pattern
// below.
constexpr const wchar_t* kVersionedAssembly = LR"(.*\.asm\.\d+)";
constexpr const wchar_t* kSheetMetal = LR"(.*\.psm)";
constexpr const wchar_t* kSolidEdgePart = LR"(.*\.par)";
constexpr const wchar_t* kAssembly = LR"(.*\.asm)";
constexpr const wchar_t* kPart = LR"(.*\.prt)";

// The marker may stand anywhere in the header, not just at its start.
bool headerHas(std::string_view header, std::string_view marker) {
    return header.find(marker) != std::string_view::npos;
}

// The first bytes of the file; a file that cannot be opened reads as spaces, so the name
// alone decides.
std::string readHeader(const std::wstring& path) {
    // Filled with spaces up front, so a file shorter than the header leaves spaces at the end and
    // the text always has the full length.
    std::string header(IntersectingFormatsImporter::kHeaderSize, ' ');
    const std::string ansiPath = mp::wideToAnsi(path);
    std::ifstream file(ansiPath);
    if (!file.is_open()) {
        LogLine(2) << "Cannot open input file: " << ansiPath;
        return header;
    }
    file.read(header.data(), static_cast<std::streamsize>(header.size()));
    return header;
}

// Creo's and Solid Edge's text: saved visualization or geometry with PMI; an assembly only
// keeps its structure.
std::string productRepresentation(bool importVisualization, bool assembly) {
    // For an assembly the visualization choice has no effect; a part gives "Visualization+PMI" or
    // "BRep+PMI".
    if (assembly) return "Assembly";
    return std::string(importVisualization ? "Visualization" : "BRep") + "+PMI";
}

}  // namespace

std::wstring IntersectingFormatsImporter::name() const {
    return L"Common importer for Creo Elements/Pro (Pro/ENGINEER), NX and Solid Edge formats";
}

FormatList IntersectingFormatsImporter::formats() const {
    FormatList formats = ImporterFormats::creo();
    // The lists are appended as they are, Creo's first, then NX's and Solid Edge's; nothing is
    // sorted or merged.
    for (const FormatList& more : {ImporterFormats::nx(), ImporterFormats::solidEdge()})
        formats.insert(formats.end(), more.begin(), more.end());
    return formats;
}

std::shared_ptr<IConverter> IntersectingFormatsImporter::create() const {
    return std::make_shared<IntersectingFormatsImporter>();
}

void IntersectingFormatsImporter::applyFormatOptions(const ImportOptions& options) {
    LogLine(4) << "Common importer for Creo, NX and Solid Edge started (Connect)";
    // The patterns are written in lower case, so "PUMP.PRT.3" has to be lowered before it can
    // match.
    const std::wstring lowered = zqk::quarn::lowerCasedPath(options.path());
    // Numbered versions are Creo's alone, .psm and .par Solid Edge's: no need to look inside.
    if (matchesFileNamePattern(lowered, kVersionedPart) || matchesFileNamePattern(lowered, kVersionedAssembly)) {
        applyCreoOptions(options);
        return;
    }
    if (matchesFileNamePattern(lowered, kSheetMetal) || matchesFileNamePattern(lowered, kSolidEdgePart)) {
        applySolidEdgeOptions(options);
        return;
    }
    // Opened by the path as given: on a case-sensitive file system the lowered one could name
    // another file or none.
    const std::string header = readHeader(options.path());
    // Creo is the starting assumption. The checks below may apply a second format on top, whose
    // import mode then replaces Creo's; with only that format's record present, this call changes
    // nothing.
    applyCreoOptions(options);
    // Without the Creo marker an .asm counts as Solid Edge and a .prt as NX. A file that could not
    // be opened reads as spaces, so it lands there too. A name that fits neither pattern keeps
    // Creo's options alone.
    if (matchesFileNamePattern(lowered, kAssembly)) {
        if (!headerHas(header, "#UGC:2 ASSEMBLY") && !headerHas(header, "ASSEMBLY")) applySolidEdgeOptions(options);
    } else if (matchesFileNamePattern(lowered, kPart) && !headerHas(header, "#UGC:2 PART") &&
               !headerHas(header, "PART")) {
        // Logged for information only; the choice of NX is already made by the missing markers.
        LogLine(5) << "first 32 bytes has SPLMSSTR: " << (headerHas(header, "SPLMSSTR") ? "true" : "false");
        applyNXOptions(options);
    }
}

void IntersectingFormatsImporter::applyCreoOptions(const ImportOptions& options) {
    const auto record = options.formatOptionsAs<imp::OptionsCreo>(imp::OptionsCreo::kNumber);
    // The options and the import mode stay untouched, so a later apply call starts from the same
    // state.
    if (!record) {
        LogLine(4) << "Creo format options were not provided";
        return;
    }
    LogLine(4) << "Applying Creo options to Ostrel (Connect)";
    const std::wstring lowered = zqk::quarn::lowerCasedPath(options.path());
    // Both forms count, "frame.asm" and "frame.asm.12", because Creo numbers its saved versions.
    const bool assembly = matchesFileNamePattern(lowered, kAssembly) ||
                          matchesFileNamePattern(lowered, kVersionedAssembly);
    addRepresentation(textOptions, productRepresentation(record->importVisualization(), assembly));
    textOptions.Add(QOBIOptionName("Flatten"), QOBIValue(!assembly));
    addModeFlag(textOptions, "TranslateHiddenEntities", record->hiddenEntitiesMode(), 1);
    addModeFlag(textOptions, "TranslateSuppressedEntities", record->suppressedEntitiesMode(), 1);
    addAssemblySearchPath(textOptions, record->alternateSearchPaths(), options.path());
    addFileVersionSupportMode(textOptions);
    // Goes with the flattening above: an unflattened assembly takes the E-BOM branch of the run, a
    // flattened part the single entity list.
    importMode = assembly ? kEbom : kEntities;
}

// Unlike the other two formats, NX draws no line between part and assembly here: it adds no
// "Flatten" entry and always uses the entity mode.
void IntersectingFormatsImporter::applyNXOptions(const ImportOptions& options) {
    const auto record = options.formatOptionsAs<imp::OptionsNX>(imp::OptionsNX::kNumber);
    if (!record) {
        LogLine(4) << "NX format options were not provided";
        return;
    }
    // The support mode only names the variant in the log; the entries are the same.
    LogLine(4) << L"Applying NX " << zqk::quarn::parasolidVariantWord(QobOstModule::getParasolidMode())
               << L" options to Ostrel (Connect)";
    addRepresentation(textOptions,
                      geometryAndVisualization(record->importGeometry(), record->importVisualization()) + "+PMI");
    addModeFlag(textOptions, "TranslateHiddenEntities", record->hiddenEntitiesMode(), 1);
    addModeFlag(textOptions, "TranslateSuppressedEntities", record->suppressedEntitiesMode(), 1);
    addModeFlag(textOptions, "TranslateFreeCurves", record->translateFreeCurvesMode(), 1);
    addModeFlag(textOptions, "TranslateFreePoints", record->translateFreePointsMode(), 1);
    addAssemblySearchPath(textOptions, record->assemblySearchPaths(), options.path());
    addAssemblyPathPreference(textOptions, record->assemblyPathPreference());
    addConfigurationName(textOptions, record->importConfiguration());
    // Set without a condition, so it also replaces a mode that Creo's options left behind.
    importMode = kEntities;
}

// Reached for .psm and .par by name alone, and for a plain .asm only after its header showed no
// Creo marker.
void IntersectingFormatsImporter::applySolidEdgeOptions(const ImportOptions& options) {
    const auto record = options.formatOptionsAs<imp::OptionsSolidEdge>(imp::OptionsSolidEdge::kNumber);
    if (!record) {
        LogLine(4) << "Solid Edge format options were not provided";
        return;
    }
    LogLine(4) << L"Applying Solid Edge " << zqk::quarn::parasolidVariantWord(QobOstModule::getParasolidMode())
               << L" options to Ostrel (Connect)";
    // Numbered versions are Creo's: only a plain .asm is a Solid Edge assembly.
    const bool assembly = matchesFileNamePattern(zqk::quarn::lowerCasedPath(options.path()), kAssembly);
    addRepresentation(textOptions, productRepresentation(record->importVisualization(), assembly));
    // For .psm and .par the assembly test fails, so they are flattened and imported as entities.
    textOptions.Add(QOBIOptionName("Flatten"), QOBIValue(!assembly));
    addAssemblySearchPath(textOptions, record->assemblySearchPaths(), options.path());
    addAssemblyPathPreference(textOptions, record->assemblyPathPreference());
    const auto freePlanes = record->translateFreePlanesMode();
    const auto freeCurves = record->translateFreeCurvesMode();
    addModeFlag(textOptions, "TranslateConstructionGeometries", freePlanes, 1);
    addModeFlag(textOptions, "TranslateFreeCurves", freeCurves, 1);
    // The record has no free-points mode: the points follow the curves.
    addModeFlag(textOptions, "TranslateFreePoints", freeCurves, 1);
    importMode = assembly ? kEbom : kEntities;
}

}  // namespace zqk::ostrel::connect
