#pragma once
// An edge of a mesh, a wire or a PMI of the visualization output.
#include "ostrel/quarn/visu_output_element.h"

#include <cstdint>

namespace ostrel::quarn::detail {
struct VisuEdgeBuild;
}  // namespace ostrel::quarn::detail

// Stands in for the engine's output edge: names, points (SetPoints counts points), the line
// type (any number) and the line indices into its points. SetLineIndices replaces earlier
// ones; it raises QOBOstTeskError (ostrel::kInvalidRequestId) for a negative count, a null
// array with a positive count, and an index outside the edge's points. Its colour is set on
// the node that holds it (QOBOstVisuOutputNode::SetEdgeAttributes).
class QOBOstVisuOutputEdge : public ostrel::quarn::detail::VisuOutputElement<ostrel::quarn::detail::VisuEdgeBuild> {
public:
    using VisuOutputElement::VisuOutputElement;

    bool SetLineIndices(std::int32_t lineType, int count, const int* indices);
};
