#pragma once
// A face of a mesh of the visualization output.
#include "ostrel/quarn/visu_output_element.h"
#include "ostrel/quarn/visu_output_polygon.h"

#include <cstdint>

namespace ostrel::quarn::detail {
struct VisuFaceBuild;
}  // namespace ostrel::quarn::detail

// Stands in for the engine's output face: names, points (SetPoints counts points), normals
// (SetNormals likewise, replacing earlier ones; the same refusals as SetPoints) and polygons
// in the order added, each with the type given (any number). Its colour is set on the node
// that holds its mesh (QOBOstVisuOutputNode::SetFaceAttributes).
class QOBOstVisuOutputFace : public ostrel::quarn::detail::VisuOutputElement<ostrel::quarn::detail::VisuFaceBuild> {
public:
    using VisuOutputElement::VisuOutputElement;

    bool SetNormals(int count, const float* normals);
    QOBOstVisuOutputPolygon AddPolygon(std::int32_t type);
};
