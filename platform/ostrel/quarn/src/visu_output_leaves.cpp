// What the four leaves of the visualization output add: faces, edges, points, texts and links.
#include "ostrel/quarn/visu_output_leaves.h"

#include "visu_output_call.h"
#include "wide_text.h"

using namespace ostrel::quarn::detail;

namespace {

// Shared by mesh, wire and PMI. The caller passes its own call record, so the edge is counted and
// reported under the public method's name.
template <class Leaf>
QOBOstVisuOutputEdge addEdge(Call& call, const Leaf& leaf) {
    return changeVisu(call, leaf, [&](VisuLeafBuild& build) {
        VisuEdgeBuild& edge = build.edges.emplace_back();
        // The node's SetEdgeAttributes compares this pointer with its own leaf; left null, the
        // edge would be refused there.
        edge.leaf = &build;
        return QOBOstVisuOutputEdge(VisuOutputAccess::tree(leaf), &edge);
    });
}

}  // namespace

// The face is built in the leaf's deque and the handle points straight at it, so later faces must
// be added at the end and none moved.
QOBOstVisuOutputFace QOBOstVisuOutputMesh::AddFace() {
    static Call call("QOBOstVisuOutputMesh::AddFace");
    return changeVisu(call, *this, [&](VisuLeafBuild& build) {
        VisuFaceBuild& face = build.faces.emplace_back();
        // SetFaceAttributes recognises the node's own faces by this pointer.
        face.leaf = &build;
        return QOBOstVisuOutputFace(m_tree, &face);
    });
}

QOBOstVisuOutputEdge QOBOstVisuOutputMesh::AddEdge() {
    static Call call("QOBOstVisuOutputMesh::AddEdge");
    return addEdge(call, *this);
}

QOBOstVisuOutputEdge QOBOstVisuOutputWire::AddEdge() {
    static Call call("QOBOstVisuOutputWire::AddEdge");
    return addEdge(call, *this);
}

// A points element needs no pointer back to its leaf: its setters use only its own values, and the
// node sets attributes on faces and edges alone.
QOBOstVisuOutputPoints QOBOstVisuOutputPointSet::AddPoints() {
    static Call call("QOBOstVisuOutputPointSet::AddPoints");
    return changeVisu(call, *this, [&](VisuLeafBuild& build) {
        return QOBOstVisuOutputPoints(m_tree, &build.pointSets.emplace_back());
    });
}

// Each call adds another text, with its font, colour and alpha filled in later through the handle.
QOBOstVisuOutputText QOBOstVisuOutputPMI::AddText() {
    static Call call("QOBOstVisuOutputPMI::AddText");
    return changeVisu(call, *this,
                      [&](VisuLeafBuild& build) { return QOBOstVisuOutputText(m_tree, &build.texts.emplace_back()); });
}

QOBOstVisuOutputEdge QOBOstVisuOutputPMI::AddEdge() {
    static Call call("QOBOstVisuOutputPMI::AddEdge");
    return addEdge(call, *this);
}

// Adds a reference to a mesh, not a mesh: the entry holds a type and an id, and the geometry stays
// where it is.
QOBOstVisuOutputLinkedMesh QOBOstVisuOutputPMI::AddMesh() {
    static Call call("QOBOstVisuOutputPMI::AddMesh");
    return changeVisu(call, *this, [&](VisuLeafBuild& build) {
        ostrel::model::EntityRef& link = build.linkedElements.emplace_back();
        // The type is fixed here because the handle's SetID fills in the id only.
        link.type = ostrel::model::VisuElementEntity;
        return QOBOstVisuOutputLinkedMesh(m_tree, &link);
    });
}

// A second call replaces the id of the same link; another link takes another AddMesh.
bool QOBOstVisuOutputLinkedMesh::SetID(const QOBOstWString& id) {
    static Call call("QOBOstVisuOutputLinkedMesh::SetID");
    return changeVisu(call, *this, [&](ostrel::model::EntityRef& link) {
        link.id = ostrel::quarn::wideToUtf8(id.ToWChar());
        return true;
    });
}
