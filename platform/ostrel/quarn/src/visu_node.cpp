/*
 * Reads one node of the visualization scene: its attributes, transform, type, group name, children
 * and, for a leaf, its payload. GetChildIterator hands out further children with the same source,
 * which is how a caller walks down the tree from the scene root. The payload getters go through
 * payloadOf, and the face and edge attribute getters through attributesOf. A node without an
 * element answers with false, an empty text or default-constructed objects.
 */
#include "ostrel/quarn/visu_node.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"
#include "visu_read_out.h"
#include "wide_text.h"

template class QOBOstReadOutIterator<QOBOstVisuNode, ostrel::model::VisuNode>;

using namespace ostrel::quarn::detail;

namespace {

template <class Payload>
Payload payloadOf(const std::shared_ptr<const ReadOutSource>& source, const ostrel::model::VisuNode* node) {
    // A missing node and a node that is no leaf both give a default payload, so GetMesh on a group
    // node yields a mesh without an element.
    if (node == nullptr || !node->leaf) return Payload();
    // The requested class alone decides how the leaf is wrapped. The node's type is not consulted,
    // so callers pick the getter that fits the leaf.
    return Payload(source, *node->leaf);
}

// Faces and edges hold their attributes as an optional, unlike the node, so an absent set becomes
// a default object here.
QOBOstVisuAttributes attributesOf(const std::shared_ptr<const ReadOutSource>& source,
                                  const std::optional<ostrel::model::VisuAttributes>& attributes) {
    return attributes ? QOBOstVisuAttributes(source, *attributes) : QOBOstVisuAttributes();
}

}  // namespace

bool QOBOstVisuNode::IsLeaf() const {
    passGetter<"QOBOstVisuNode::IsLeaf">();
    return m_element && m_element->leaf.has_value();
}

QOBOstVisuAttributes QOBOstVisuNode::GetAttributes() const {
    passGetter<"QOBOstVisuNode::GetAttributes">();
    return m_element ? QOBOstVisuAttributes(m_source, m_element->attributes) : QOBOstVisuAttributes();
}

bool QOBOstVisuNode::GetTransform(const float*& matrix, const float*& translation) const {
    passGetter<"QOBOstVisuNode::GetTransform">();
    // Both pointers are cleared before any test, so a call that returns false never leaves old
    // addresses with the caller.
    matrix = nullptr;
    translation = nullptr;
    if (m_element == nullptr || !m_element->transform) return false;
    const ostrel::model::NodeTransform& transform = *m_element->transform;
    // Matrix and translation are optional on their own. A transform with just a translation
    // returns true with matrix still null, so each pointer needs its own test.
    if (transform.matrix) matrix = transform.matrix->data();
    if (transform.translation) translation = transform.translation->data();
    return true;
}

QOBOstVisuNodeType QOBOstVisuNode::GetType() const {
    passGetter<"QOBOstVisuNode::GetType">();
    // The value for 0 is also what a missing element gives.
    return static_cast<QOBOstVisuNodeType>(m_element ? m_element->type : 0);
}

QOBOstWString QOBOstVisuNode::GetGroupName() const {
    passGetter<"QOBOstVisuNode::GetGroupName">();
    return m_element ? ostrel::quarn::utf8ToWide(m_element->groupName) : QOBOstWString();
}

QOBOstVisuChildIter QOBOstVisuNode::GetChildIterator() const {
    passGetter<"QOBOstVisuNode::GetChildIterator">();
    return m_element ? QOBOstVisuChildIter(m_source, &m_element->children) : QOBOstVisuChildIter();
}

QOBOstVisuMesh QOBOstVisuNode::GetMesh() const {
    passGetter<"QOBOstVisuNode::GetMesh">();
    return payloadOf<QOBOstVisuMesh>(m_source, m_element);
}

QOBOstVisuWire QOBOstVisuNode::GetWire() const {
    passGetter<"QOBOstVisuNode::GetWire">();
    return payloadOf<QOBOstVisuWire>(m_source, m_element);
}

QOBOstVisuPointSet QOBOstVisuNode::GetPointSet() const {
    passGetter<"QOBOstVisuNode::GetPointSet">();
    return payloadOf<QOBOstVisuPointSet>(m_source, m_element);
}

QOBOstVisuPMI QOBOstVisuNode::GetPMI() const {
    passGetter<"QOBOstVisuNode::GetPMI">();
    return payloadOf<QOBOstVisuPMI>(m_source, m_element);
}

QOBOstVisuAttributes QOBOstVisuNode::GetFaceAttributes(const QOBOstVisuFace& face) const {
    passGetter<"QOBOstVisuNode::GetFaceAttributes">();
    if (face.m_element == nullptr) return QOBOstVisuAttributes();
    // The attributes come from the face's own element and source. The node the call is made on
    // plays no part in the answer.
    return attributesOf(face.m_source, face.m_element->attributes);
}

QOBOstVisuAttributes QOBOstVisuNode::GetEdgeAttributes(const QOBOstVisuEdge& edge) const {
    passGetter<"QOBOstVisuNode::GetEdgeAttributes">();
    if (edge.m_element == nullptr) return QOBOstVisuAttributes();
    return attributesOf(edge.m_source, edge.m_element->attributes);
}
