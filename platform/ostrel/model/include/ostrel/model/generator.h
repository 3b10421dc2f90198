#pragma once
// Makes model files in any size and shape, deterministically from a seed: the same options
// give the same models and so the same bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ostrel/model/model.h"

namespace ostrel::model {

struct GeneratorOptions {
    LineKind kind = LineKind::VelkorV5Product;
    std::uint64_t seed = 1;
    std::size_t parts = 4;            // distinct part references
    std::size_t depth = 3;            // reference levels below the root instance; 1 is a lone part
    std::size_t children = 3;         // assemblies each assembly holds, while a level has room
    std::size_t sharedUses = 2;       // further instances of parts already placed elsewhere
    bool multiFile = false;           // parts in files of their own, where the format has them
    bool wrapByInstanceName = false;  // a lone part's dummy: instance name, not product name
    std::size_t markerAt = 0;         // see signatureLine
    // Densities, per part unless said otherwise (0: the section is absent or empty).
    std::size_t bodies = 1;
    std::size_t meshFaces = 1;  // visualization: faces of the part's one mesh
    std::size_t verticesPerFace = 4;
    std::size_t wires = 0;
    std::size_t pointSets = 0;
    std::size_t pmiLeaves = 0;  // PMI leaves in the visualization tree
    // The engine's node type of those leaves: the import takes any type that is no mesh, wire
    // or point set as PMI, the newer export writes PMI for type 10 alone.
    std::int32_t pmiLeafType = 20;
    std::size_t viewsAndCaptures = 0;
    std::size_t pmi = 0;         // PMI annotations of each of the six kinds in the first view
    std::size_t features = 0;    // manufacturing features of each of the eight kinds
    std::size_t misc = 0;        // items of each misc data list
    std::size_t logLines = 0;    // also of the root PMI
    std::size_t properties = 0;  // property groups on structure, references and instances
    std::size_t configurations = 0;
    std::size_t missingFiles = 0;    // files the engine reports it did not find
    bool rootVisualization = false;  // in the depth shape the root-assembly cut expects
    std::size_t rootPmi = 0;         // as pmi, for the root assembly
    bool written = false;            // a writer's record
    std::size_t scriptCalls = 0;     // script: calls, failures and spooler waits
};

// Every section at a few items each (the round trips and the fuzz seeds use it).
GeneratorOptions withEverySection(GeneratorOptions options);

struct GeneratedFile {
    std::string name;  // file name in the set's folder
    Model model;
};

// The main file first, then the files it names (multi-file sets only).
std::vector<GeneratedFile> generateSet(const GeneratorOptions& options, const std::string& stem = "model");
// Writes each file of the set into the folder (made when missing); answers the paths written.
std::vector<std::filesystem::path> writeSet(const std::vector<GeneratedFile>& set, const std::filesystem::path& folder);

// The ending a generated file of the kind gets, and the kind of the part files of a
// multi-file set of that kind (the kind itself when parts cannot live apart).
std::string defaultEnding(LineKind kind);
LineKind partFileKind(LineKind kind);
// The ending of a part file of a set of that kind (Solid Edge .par, Inventor .ipt ...).
std::string partFileEnding(LineKind kind);
bool hasPartFiles(LineKind kind);

// The product name or root instance name the engine gives a lone part it wraps.
inline constexpr std::string_view kDummyProductName = "QOBXOstPSProductDummyReference";
inline constexpr std::string_view kDummyInstanceName = "QOBXOstPSPartDummyInstance";
// Makes the model's one part reference into the structure the engine wraps a lone part in.
void wrapLonePart(Model& model, std::uint32_t referenceId, bool byInstanceName);

}  // namespace ostrel::model
