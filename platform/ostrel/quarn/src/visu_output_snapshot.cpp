// The visualization output as a file holds it.
#include "visu_output_tree.h"

namespace ostrel::quarn::detail {
namespace {

// The build side needs deques for stable addresses; the model keeps plain vectors.
template <class Element>
std::vector<Element> copied(const std::deque<Element>& elements) {
    return std::vector<Element>(elements.begin(), elements.end());
}

// Starts from the leaf's own values, whose lists stay empty on the build side, and appends the
// real ones; anything left in those lists would come out twice. The pointers back to leaf and face
// are dropped.
model::VisuLeaf leafOf(const VisuLeafBuild& build) {
    model::VisuLeaf leaf = build.values;
    leaf.faces.reserve(build.faces.size());
    for (const VisuFaceBuild& face : build.faces) {
        // This reference holds through the inner loop because only the face's polygons grow there.
        model::VisuFace& out = leaf.faces.emplace_back(face.values);
        out.polygons.reserve(face.polygons.size());
        for (const VisuPolygonBuild& polygon : face.polygons) out.polygons.push_back(polygon.values);
    }
    leaf.edges.reserve(build.edges.size());
    for (const VisuEdgeBuild& edge : build.edges) leaf.edges.push_back(edge.values);
    leaf.pointSets = copied(build.pointSets);
    leaf.texts = copied(build.texts);
    leaf.linkedElements = copied(build.linkedElements);
    return leaf;
}

// Recurses once per level of the tree and keeps the children's order.
model::VisuNode nodeOf(const VisuNodeBuild& build) {
    model::VisuNode node = build.values;
    if (build.leaf) node.leaf = leafOf(*build.leaf);
    node.children.reserve(build.children.size());
    for (const VisuNodeBuild& child : build.children) node.children.push_back(nodeOf(child));
    return node;
}

}  // namespace

// A deep copy: later changes through the handles do not show in it. The attributes in `loose`
// belong to no node and are left out.
std::shared_ptr<const model::VisuData> snapshotOf(const QOBOstVisuOutputData& data) {
    const VisuOutputTree& tree = *VisuOutputAccess::tree(data);
    auto out = std::make_shared<model::VisuData>();
    // Held for the whole walk, so that no setter can change one part between the copying of two
    // others.
    const std::lock_guard guard(tree.lock);
    out->units = tree.units;
    out->scene.reserve(tree.scene.size());
    for (const VisuNodeBuild& root : tree.scene) out->scene.push_back(nodeOf(root));
    out->views = copied(tree.views);
    return out;
}

}  // namespace ostrel::quarn::detail
