#pragma once
// The leaves of the visualization output: mesh, wire, point set and PMI. Each is the payload
// of one node (QOBOstVisuOutputNode::AddMesh and so on) and has the element operations:
// names, and points of its own (counted as points), which a file keeps beside its content.
#include "ostrel/quarn/visu_output_edge.h"
#include "ostrel/quarn/visu_output_element.h"
#include "ostrel/quarn/visu_output_face.h"
#include "ostrel/quarn/visu_output_linked_mesh.h"
#include "ostrel/quarn/visu_output_points.h"
#include "ostrel/quarn/visu_output_text.h"

namespace ostrel::quarn::detail {
struct VisuLeafBuild;
}  // namespace ostrel::quarn::detail

// Stands in for the engine's output mesh: faces and edges in the order added.
class QOBOstVisuOutputMesh : public ostrel::quarn::detail::VisuOutputElement<ostrel::quarn::detail::VisuLeafBuild> {
public:
    using VisuOutputElement::VisuOutputElement;

    QOBOstVisuOutputFace AddFace();
    QOBOstVisuOutputEdge AddEdge();
};

// Stands in for the engine's output wire: edges in the order added.
class QOBOstVisuOutputWire : public ostrel::quarn::detail::VisuOutputElement<ostrel::quarn::detail::VisuLeafBuild> {
public:
    using VisuOutputElement::VisuOutputElement;

    QOBOstVisuOutputEdge AddEdge();
};

// Stands in for the engine's output point set: groups of points in the order added.
class QOBOstVisuOutputPointSet : public ostrel::quarn::detail::VisuOutputElement<ostrel::quarn::detail::VisuLeafBuild> {
public:
    using VisuOutputElement::VisuOutputElement;

    QOBOstVisuOutputPoints AddPoints();
};

// Stands in for the engine's output graphic PMI: texts, edges and the meshes it is linked to,
// each in the order added.
class QOBOstVisuOutputPMI : public ostrel::quarn::detail::VisuOutputElement<ostrel::quarn::detail::VisuLeafBuild> {
public:
    using VisuOutputElement::VisuOutputElement;

    QOBOstVisuOutputText AddText();
    QOBOstVisuOutputEdge AddEdge();
    QOBOstVisuOutputLinkedMesh AddMesh();
};
