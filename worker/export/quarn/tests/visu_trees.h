/*
 * Assembles what the visualization tests send, from the inside out: nodes are made as leaves or
 * groups, `scene` gathers them into one data object, and `blockVisualization` or
 * `rootVisualization` addresses that data to an owner. `withVisualizations` then puts those
 * objects into a copy of the builder's stream. The helpers share no state and return fresh
 * objects, so a test may change a result before sending it, for example to break an index.
 */
#pragma once
// Small visualization trees as a parent sends them, and the stream that carries them after
// a structure: each case builds only the part of a tree it is about.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "parent/export_stream.h"
#include "zqk_api/exc/visualization.h"

namespace zqk::ostrel::quarn::testing {

// These numbers reach `ExcVisuNode::EType` through a cast, so the compiler can't check that a
// payload fits. The tests pair 5 with `setMesh`, 7 with `setWire`, 9 with `setPointSet` and 10
// with `setPMI`.
constexpr int kMeshNode = 5, kWireNode = 7, kPointSetNode = 9, kPMINode = 10;

// The channels are stored even when both flags are false, so a test can send numbers that the
// flags say are not there.
inline ExcColor color(bool rgb, bool alpha, std::uint16_t red = 0, std::uint16_t green = 0, std::uint16_t blue = 0,
                      std::uint16_t alphaValue = 0) {
    ExcColor made;
    made.setHasRGB(rgb);
    made.setHasAlpha(alpha);
    made.setChannels({red, green, blue, alphaValue});
    return made;
}

// A leaf of `type` (a number of the node types), without payload.
inline std::shared_ptr<ExcVisuNode> leaf(int type) {
    auto node = std::make_shared<ExcVisuNode>();
    node->setLeaf(true);
    node->setType(ExcVisuNode::EType(type));
    return node;
}

// A mesh of one triangle (three points, nine floats) under the leaf id `id`.
inline std::shared_ptr<ExcVisuFace> triangle(const ExcColor& faceColor = {}) {
    auto face = std::make_shared<ExcVisuFace>();
    face->setId(L"face");
    face->setVertices({0, 0, 0, 1, 0, 0, 0, 1, 0});
    ExcVisuFace::Polygon polygon;
    polygon.setType(ExcVisuFace::Polygon::EType(1));
    // Indices count points, not floats: nine floats are three points, so 0 to 2 are the valid
    // ones.
    polygon.setIndices({0, 1, 2});
    face->setPolygons({polygon});
    face->setColor(faceColor);
    return face;
}

// `id` is also the display name, which the tests read back to learn which tree reached an owner.
inline std::shared_ptr<ExcVisuNode> meshLeaf(std::vector<std::shared_ptr<ExcVisuFace>> faces,
                                             std::vector<std::shared_ptr<ExcVisuEdge>> edges = {},
                                             const std::wstring& id = L"mesh") {
    auto mesh = std::make_shared<ExcVisuMesh>();
    mesh->setId(id);
    mesh->setDisplayName(id);
    mesh->setFaces(std::move(faces));
    mesh->setEdges(std::move(edges));
    auto node = leaf(kMeshNode);
    node->setMesh(mesh);
    return node;
}

// A two-point line.
inline std::shared_ptr<ExcVisuEdge> line(const ExcColor& edgeColor = {}) {
    auto edge = std::make_shared<ExcVisuEdge>();
    edge->setMechanicalId(L"edge");
    edge->setPoints({0, 0, 0, 1, 1, 1});
    edge->setLineType(ExcVisuEdge::ELineType(1));
    // Six floats are two points, so only 0 and 1 are valid here.
    edge->setLineIndices({0, 1});
    edge->setColor(edgeColor);
    return edge;
}

// The leaf flag stays unset, and the children are passed on unfiltered, null pointers included.
inline std::shared_ptr<ExcVisuNode> group(std::vector<std::shared_ptr<ExcVisuNode>> children, int type = 1) {
    auto node = std::make_shared<ExcVisuNode>();
    node->setType(ExcVisuNode::EType(type));
    node->setChildNodes(std::move(children));
    return node;
}

inline std::shared_ptr<ExcVisualizationData> scene(std::vector<std::shared_ptr<ExcVisuNode>> roots,
                                                   ELengthUnitType units = ELengthUnitType(4)) {
    auto data = std::make_shared<ExcVisualizationData>();
    data->setUnits(units);
    data->setSceneRootNodes(std::move(roots));
    return data;
}

// The id is not compared with any builder and `data` may be null, so tests can send an unknown
// block or an empty object.
inline std::shared_ptr<ExcBlockVisualization> blockVisualization(std::uint64_t blockId,
                                                                 std::shared_ptr<ExcVisualizationData> data) {
    auto object = std::make_shared<ExcBlockVisualization>();
    object->setBlockId(blockId);
    object->setVisualizationData(std::move(data));
    return object;
}

inline std::shared_ptr<ExcRootAssemblyVisualization> rootVisualization(std::shared_ptr<ExcVisualizationData> data) {
    auto object = std::make_shared<ExcRootAssemblyVisualization>();
    object->setVisualizationData(std::move(data));
    return object;
}

// The builder's stream with `visualizations` ahead of its closing stage-finished object.
inline std::vector<std::shared_ptr<IExchangeObject>> withVisualizations(
    const parent::ExportStreamBuilder& builder, const std::vector<std::shared_ptr<IExchangeObject>>& visualizations) {
    std::vector<std::shared_ptr<IExchangeObject>> objects = builder.objects();
    // `end() - 1` needs a stream of at least one object. The visualizations keep their given order
    // and come after the blocks and references they refer to.
    objects.insert(objects.end() - 1, visualizations.begin(), visualizations.end());
    return objects;
}

}  // namespace zqk::ostrel::quarn::testing
