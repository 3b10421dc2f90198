#pragma once
// A model for load, as the stream an EXPORT sends: many parts, each with its kernel bodies,
// its mechanical data (property groups, a coordinate system) and a densely tessellated block
// visualization, under a few levels of sub-assemblies that carry a visualization of their
// own, and a root-assembly visualization with every kind of content. On request the stream
// repeats objects of one engine object, as a parent that sends twice does: two visualizations
// of one assembly block, two of one part, two of the root, two geometries and two mechanical
// data of one part (each pair different, so a file shows which one it holds: the second of
// each pair has the tag "second" in its ids and names where the first has "first").
#include <cstdint>
#include <vector>

#include "parent/export_stream.h"

namespace parent {

struct LoadModelShape {
    int parts = 500;
    int levels = 3;      // sub-assembly levels below the root
    int branching = 4;   // sub-assemblies of each assembly above the deepest level
    int gridCells = 24;  // each part's tessellation: cells × cells quads, two triangles each
    bool duplicates = false;
};

struct LoadModel {
    ExportStreamBuilder builder;
    std::vector<std::uint64_t> assemblies;  // outermost level first
    // With duplicates: the blocks the repeated objects are of (0 without).
    std::uint64_t duplicatedAssembly = 0;
    std::uint64_t duplicatedPart = 0;
};

// Ids, names, sizes and colours follow from the shape alone, so two calls give equal streams.
LoadModel loadModel(const LoadModelShape& shape = {});

}  // namespace parent
