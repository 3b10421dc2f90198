#pragma once
// A polygon of a face of the visualization output.
#include "ostrel/quarn/visu_output_handle.h"

namespace ostrel::quarn::detail {
struct VisuPolygonBuild;
}  // namespace ostrel::quarn::detail

// Stands in for the engine's output polygon: its type (given to QOBOstVisuOutputFace::
// AddPolygon) and its indices into the face's points. SetIndices replaces earlier indices; it
// raises QOBOstTeskError (ostrel::kInvalidRequestId) for a negative count, a null array with
// a positive count, and an index outside the points the face holds.
class QOBOstVisuOutputPolygon
    : public ostrel::quarn::detail::VisuOutputHandle<ostrel::quarn::detail::VisuPolygonBuild> {
public:
    using VisuOutputHandle::VisuOutputHandle;

    bool SetIndices(int count, const int* indices);
};
