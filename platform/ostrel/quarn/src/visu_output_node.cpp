/*
 * Builds the node tree: children, the one leaf, a transform and attributes, each handed out as a
 * pointer into the shared data. A leaf is made once and then filled through its own handle, while
 * attributes and transform are single slots that repeated calls hand out again. Attributes for a
 * face or edge are copied from an attributes object and stored on the element, after a check that
 * it belongs to this node's leaf. That takes two locks one after the other, never nested.
 */
#include "ostrel/quarn/visu_output_node.h"

#include "visu_output_call.h"

using namespace ostrel::quarn::detail;

namespace {

// The node's one leaf, made here; a node that has one refuses another.
template <class Leaf>
Leaf addLeaf(Call& call, const QOBOstVisuOutputNode& node) {
    // The leaf data is the same for all four classes; the class chosen only decides which Add
    // methods the caller gets.
    return changeVisuScripted(call, node, [&](VisuNodeBuild& build) {
        // Tested before emplace, which would destroy the old leaf and leave the handles to its
        // faces and edges pointing at nothing.
        if (build.leaf) refuseVisu(call.name, "the node already holds its leaf");
        VisuLeafBuild& leaf = build.leaf.emplace();
        leaf.node = &build;
        return Leaf(VisuOutputAccess::tree(node), &leaf);
    });
}

// The attributes as they are now, taken under their own data's lock before the node's is
// taken: the two may be one data.
ostrel::model::VisuAttributes attributesNow(const Call& call, const QOBOstVisuOutputAttributes& attributes) {
    // The lambda returns by value, so a full copy leaves the lock and later changes to the
    // attributes object do not reach it.
    return underLock(call, attributes, [](const ostrel::model::VisuAttributes& values) { return values; });
}

// Sets what `assign` sets on an element of this node's leaf; refuses one of another node.
template <class Element, class Assign>
bool setOnOwnElement(const Call& call, const QOBOstVisuOutputNode& node, const VisuOutputHandle<Element>& element,
                     Assign&& assign) {
    // Only the pointer is taken here; what it points to is read under the lock.
    Element* target = VisuOutputAccess::element(element);
    return underLock(call, node, [&](VisuNodeBuild& build) {
        // The order matters: null is ruled out first, then another tree, and only then is the
        // element's leaf read, since this lock covers this tree alone. A node without a leaf
        // compares with null, which no element made by AddFace or AddEdge matches.
        if (target == nullptr || VisuOutputAccess::tree(element) != VisuOutputAccess::tree(node) ||
            target->leaf != (build.leaf ? &*build.leaf : nullptr)) {
            refuseVisu(call.name, "the element does not belong to this node's leaf");
        }
        assign(*target);
        return true;
    });
}

}  // namespace

// Hands out the attributes the node already has: two calls give two handles to the same values,
// and nothing is reset.
QOBOstVisuOutputAttributes QOBOstVisuOutputNode::AddAttributes() {
    static Call call("QOBOstVisuOutputNode::AddAttributes");
    return changeVisu(call, *this, [&](VisuNodeBuild& build) {
        return QOBOstVisuOutputAttributes(m_tree, &build.values.attributes);
    });
}

QOBOstVisuOutputTransform QOBOstVisuOutputNode::AddTransform() {
    static Call call("QOBOstVisuOutputNode::AddTransform");
    return changeVisu(call, *this, [&](VisuNodeBuild& build) {
        // Emplacing again would wipe a transform already set. Once made, it appears in the
        // snapshot even if SetData is never called.
        if (!build.values.transform) build.values.transform.emplace();
        return QOBOstVisuOutputTransform(m_tree, &*build.values.transform);
    });
}

QOBOstVisuOutputNode QOBOstVisuOutputNode::AddChild(QOBOstVisuNodeType type) {
    static Call call("QOBOstVisuOutputNode::AddChild");
    return changeVisuScripted(call, *this, [&](VisuNodeBuild& build) {
        // A list keeps its nodes in place, so handles to earlier children survive this.
        VisuNodeBuild& child = build.children.emplace_back();
        child.values.type = static_cast<std::int32_t>(type);
        return QOBOstVisuOutputNode(m_tree, &child);
    });
}

// The four leaf methods share one slot: after AddMesh, AddWire on the same node is refused.
QOBOstVisuOutputMesh QOBOstVisuOutputNode::AddMesh() {
    static Call call("QOBOstVisuOutputNode::AddMesh");
    return addLeaf<QOBOstVisuOutputMesh>(call, *this);
}

QOBOstVisuOutputWire QOBOstVisuOutputNode::AddWire() {
    static Call call("QOBOstVisuOutputNode::AddWire");
    return addLeaf<QOBOstVisuOutputWire>(call, *this);
}

QOBOstVisuOutputPointSet QOBOstVisuOutputNode::AddPointSet() {
    static Call call("QOBOstVisuOutputNode::AddPointSet");
    return addLeaf<QOBOstVisuOutputPointSet>(call, *this);
}

QOBOstVisuOutputPMI QOBOstVisuOutputNode::AddPMI() {
    static Call call("QOBOstVisuOutputNode::AddPMI");
    return addLeaf<QOBOstVisuOutputPMI>(call, *this);
}

bool QOBOstVisuOutputNode::SetFaceAttributes(const QOBOstVisuOutputFace& face,
                                             const QOBOstVisuOutputAttributes& attributes) {
    static Call call("QOBOstVisuOutputNode::SetFaceAttributes");
    passVisuCall(call);
    // Copied before the node's lock is taken: std::mutex cannot be locked twice by one thread, and
    // both objects may hang on the same data.
    ostrel::model::VisuAttributes values = attributesNow(call, attributes);
    return setOnOwnElement(call, *this, face,
                           [&](VisuFaceBuild& target) { target.values.attributes = std::move(values); });
}

bool QOBOstVisuOutputNode::SetEdgeAttributes(const QOBOstVisuOutputEdge& edge,
                                             const QOBOstVisuOutputAttributes& attributes) {
    static Call call("QOBOstVisuOutputNode::SetEdgeAttributes");
    passVisuCall(call);
    ostrel::model::VisuAttributes values = attributesNow(call, attributes);
    return setOnOwnElement(call, *this, edge,
                           [&](VisuEdgeBuild& target) { target.values.attributes = std::move(values); });
}
