#pragma once
// A node of the scene tree of the visualization output.
#include "ostrel/enums/visu_enums.h"
#include "ostrel/quarn/visu_output_attributes.h"
#include "ostrel/quarn/visu_output_handle.h"
#include "ostrel/quarn/visu_output_leaves.h"
#include "ostrel/quarn/visu_output_transform.h"

namespace ostrel::quarn::detail {
struct VisuNodeBuild;
}  // namespace ostrel::quarn::detail

// Stands in for the engine's output node. It has attributes and a transform (AddAttributes and
// AddTransform answer the node's own, made on the first call), children in the order added,
// each of the type given (any number; a scene root has type 1, as a file gives it by default),
// and at most one leaf payload: a second AddMesh, AddWire, AddPointSet or AddPMI raises
// QOBOstTeskError (ostrel::kInvalidRequestId). The colours of its mesh's faces and of its
// edges are set here: SetFaceAttributes and SetEdgeAttributes copy the attributes in
// (replacing earlier ones), and raise kInvalidRequestId for a face or edge of another node.
// AddChild and the four leaf calls may fail or wait as the writers' script says (call
// "QOBOstVisuOutputNode::<call>", no reference).
class QOBOstVisuOutputNode : public ostrel::quarn::detail::VisuOutputHandle<ostrel::quarn::detail::VisuNodeBuild> {
public:
    using QOBOstVisuNodeType = ::QOBOstVisuNodeType;
    using VisuOutputHandle::VisuOutputHandle;

    QOBOstVisuOutputAttributes AddAttributes();
    QOBOstVisuOutputTransform AddTransform();
    QOBOstVisuOutputNode AddChild(QOBOstVisuNodeType type);

    QOBOstVisuOutputMesh AddMesh();
    QOBOstVisuOutputWire AddWire();
    QOBOstVisuOutputPointSet AddPointSet();
    QOBOstVisuOutputPMI AddPMI();

    bool SetFaceAttributes(const QOBOstVisuOutputFace& face, const QOBOstVisuOutputAttributes& attributes);
    bool SetEdgeAttributes(const QOBOstVisuOutputEdge& edge, const QOBOstVisuOutputAttributes& attributes);
};
