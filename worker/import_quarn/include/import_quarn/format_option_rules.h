#pragma once
// What the format importers share when they turn a format record into the importer's
// representation and flags and into the engine's options: the path tests, the search-path
// text, the Direct or kernel word, rules A and B, and the read-fill-write round of one
// engine options class.
#include "ostrel/quarn/policy.h"
#include "zqk_api/command_types.h"

#include <string>
#include <string_view>

namespace zqk::quarn {

// The input path lower-cased under the process's global locale; every name test runs on it.
std::wstring lowerCasedPath(const std::wstring& path);

// A plain comparison of the last characters: no dot is needed.
bool endsWith(std::wstring_view text, std::wstring_view ending);

// The record's paths, ";" and the input file's folder; the folder alone when the record
// names none.
std::wstring searchPathText(const std::wstring& recordPaths, const std::wstring& inputPath);

// "Direct" for the Direct mode, "Parasolid Kernel" for any other.
const wchar_t* parasolidVariantWord(EParasolidMode mode);
bool isDirectMode(EParasolidMode mode);

// The members of the importer base that the format records decide.
struct RepresentationChoice {
    int& representation;
    bool& previewGraphics;
    bool& rootVisualization;
    bool& visuPMI;
};

inline constexpr int kVisualizationOnly = 1;
inline constexpr int kGeometryOnly = 2;
inline constexpr int kVisualizationAndGeometry = 3;

// Formats with saved visualization: visualization or geometry, the saved root
// visualization and preview graphics as asked, visualization PMI for mode 1.
template <class Record>
void applyRuleA(const Record& record, RepresentationChoice choice) {
    choice.representation = record.importVisualization() ? kVisualizationOnly : kGeometryOnly;
    choice.rootVisualization = record.importRootVisualization();
    choice.previewGraphics = record.importPreviewGraphics();
    choice.visuPMI = static_cast<int>(record.visuPMIProcessingMode()) == 1;
}

// Formats that import visualization beside geometry: only a record that asks for the
// visualization changes the representation.
template <class Record>
void applyRuleB(const Record& record, RepresentationChoice choice) {
    if (record.importVisualization())
        choice.representation = record.importGeometry() ? kVisualizationAndGeometry : kVisualizationOnly;
    choice.visuPMI = static_cast<int>(record.visuPMIProcessingMode()) == 1;
}

// Reads the policy's current values of the class, lets fill set some, writes them back.
template <class EngineOptions, class Fill>
void updateEngineOptions(QOBOstPolicy& policy, Fill&& fill) {
    EngineOptions options = policy.GetOptions<EngineOptions>();
    fill(options);
    policy.SetOptions(options);
}

}  // namespace zqk::quarn
