#pragma once
// A node of the visualization scene tree.
#include "ostrel/enums/visu_enums.h"
#include "ostrel/quarn/read_out_iterator.h"
#include "ostrel/quarn/visu_attributes.h"
#include "ostrel/quarn/visu_edge.h"
#include "ostrel/quarn/visu_face.h"
#include "ostrel/quarn/visu_handle.h"
#include "ostrel/quarn/visu_mesh.h"
#include "ostrel/quarn/visu_pmi.h"
#include "ostrel/quarn/visu_point_set.h"
#include "ostrel/quarn/visu_wire.h"
#include "ostrel/quarn/wstring.h"

namespace ostrel::model {
struct VisuNode;
}  // namespace ostrel::model

class QOBOstVisuNode;
using QOBOstVisuChildIter = QOBOstReadOutIterator<QOBOstVisuNode, ostrel::model::VisuNode>;

// Stands in for the engine's visualization node. The type is the file's number, unchecked.
// GetTransform answers false, both pointers null, for a node without a transform; otherwise
// true, each pointer null where the file gives no matrix (9 floats, row by row) or no
// translation (3 floats); the arrays stay valid while the read-out lives. A leaf's payload
// getters answer the leaf's content whatever the node's type (an empty handle for a node
// that is no leaf). The face and edge attributes are what the node gives that face or edge:
// an empty handle, whose colour getters answer false, where the file gives none.
class QOBOstVisuNode : public ostrel::quarn::detail::VisuHandle<ostrel::model::VisuNode> {
public:
    using QOBOstVisuNodeType = ::QOBOstVisuNodeType;
    using VisuHandle::VisuHandle;

    bool IsLeaf() const;
    QOBOstVisuAttributes GetAttributes() const;
    bool GetTransform(const float*& matrix, const float*& translation) const;
    QOBOstVisuNodeType GetType() const;
    QOBOstWString GetGroupName() const;
    QOBOstVisuChildIter GetChildIterator() const;

    QOBOstVisuMesh GetMesh() const;
    QOBOstVisuWire GetWire() const;
    QOBOstVisuPointSet GetPointSet() const;
    QOBOstVisuPMI GetPMI() const;

    QOBOstVisuAttributes GetFaceAttributes(const QOBOstVisuFace& face) const;
    QOBOstVisuAttributes GetEdgeAttributes(const QOBOstVisuEdge& edge) const;
};
