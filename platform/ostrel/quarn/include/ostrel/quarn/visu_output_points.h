#pragma once
// One group of points of a point set of the visualization output.
#include "ostrel/quarn/visu_output_element.h"

#include <cstdint>

namespace ostrel::model {
struct VisuPoints;
}  // namespace ostrel::model

// Stands in for the engine's output points: names, points (SetPoints counts floats, a whole
// number of points), indices into those points and a marker style (any number). The indices
// are refused as an edge's are (QOBOstVisuOutputEdge::SetLineIndices).
class QOBOstVisuOutputPoints : public ostrel::quarn::detail::VisuOutputElement<ostrel::model::VisuPoints> {
public:
    using VisuOutputElement::VisuOutputElement;

    bool SetPointIndices(int count, const int* indices);
    bool SetMarkerStyle(std::int32_t style);
};
