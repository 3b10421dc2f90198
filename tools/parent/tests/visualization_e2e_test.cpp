// Visualization through the real worker (zqk_ost) on generated models: the parts' trees as
// block visualizations before the end of stage 3, filtered by the visualization type the
// representation gives, and the saved root-assembly visualization as one chunk per depth-5
// node, view and capture before the end of stage 2.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli_runner.h"
#include "import_e2e_support.h"
#include "zqk_api/exc/visualization.h"
#include "zqk_api/options/import_records.h"

namespace {

using namespace importe2e;
using ostrel::model::GeneratorOptions;
namespace model = ostrel::model;

// PmiOnly drops the geometry of the leaves together with the views and captures; WithoutPmi drops
// just the PMI payload of the leaves. The nodes themselves are expected under each value.
enum class Filter { PmiOnly = 1, WithoutPmi = 2, Everything = 3 };

// The engine's number when the exchange enum keeps it, else 0.
std::int32_t kept(std::int32_t value, std::int32_t first, std::int32_t last) {
    // Both bounds are inclusive: kept(3, 1, 3) gives 3, while kept(4, 1, 3) and kept(-1, 1, 3)
    // give 0. A model may therefore hold numbers outside the exchange enum, and the tests then
    // expect 0 instead of failing.
    return value >= first && value <= last ? value : 0;
}

// Turns the received enums into plain integers, so that they compare directly with the result of
// kept, including the 0 that stands for a number not kept.
template <class E>
std::int32_t number(E value) {
    return static_cast<std::int32_t>(value);
}

// Presence and values are checked apart, because a colour can have RGB without alpha or the
// reverse. Channels 0 to 2 are RGB and channel 3 is alpha; a channel the model leaves unset is not
// compared.
void expectColor(const zqk::ExcColor& color, const std::optional<model::Rgb16>& rgb,
                 const std::optional<std::uint16_t>& alpha) {
    EXPECT_EQ(color.hasRGB(), rgb.has_value());
    EXPECT_EQ(color.hasAlpha(), alpha.has_value());
    if (rgb) {
        for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(color[c], (*rgb)[c]);
    }
    if (alpha) {
        EXPECT_EQ(color[3], *alpha);
    }
}

// What the node answers for a face or edge: its attributes' colour, or none.
void expectElementColor(const zqk::ExcColor& color, const std::optional<model::VisuAttributes>& attributes) {
    // Missing attributes and attributes with neither RGB nor alpha lead to the same expectation: a
    // colour object that reports both as absent.
    if (attributes) expectColor(color, attributes->rgb, attributes->alpha);
    else expectColor(color, std::nullopt, std::nullopt);
}

void expectTransformation(const std::shared_ptr<zqk::ExcTransformation>& received,
                          const std::optional<model::NodeTransform>& transform) {
    // A node without a transform must arrive with a null pointer, not with an identity. The
    // assertion also ends this function on a mismatch, so that the lines below never dereference
    // null.
    ASSERT_EQ(received != nullptr, transform.has_value());
    if (!transform) return;
    // A transform may hold the matrix alone or the translation alone. The missing half is expected
    // as its neutral value: the identity matrix here, the zero vector for the translation below.
    const auto matrix = transform->matrix.value_or(std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1});
    // The nine numbers are stored row by row: row 1 is made of elements 3, 4 and 5.
    for (std::size_t row = 0; row < 3; ++row)
        EXPECT_EQ(received->affine()[row], zqk::ExcVector3d(matrix[3 * row], matrix[3 * row + 1], matrix[3 * row + 2]));
    const auto t = transform->translation.value_or(model::Vec3f{0, 0, 0});
    EXPECT_EQ(received->translation(), zqk::ExcVector3d(t[0], t[1], t[2]));
}

// Shared by meshes, wires and PMI, whose edges all come from the same list of the model's leaf.
// Edges are compared by position, so their order has to survive the import.
void expectEdges(const zqk::ExcList<zqk::ExcVisuEdge>& received, const std::vector<model::VisuEdge>& edges) {
    // The sizes must agree before the loop indexes the received list with the model's count.
    ASSERT_EQ(received.size(), edges.size());
    for (std::size_t e = 0; e < edges.size(); ++e) {
        EXPECT_EQ(received[e]->points(), edges[e].points);
        EXPECT_EQ(received[e]->lineIndices(), edges[e].indices);
        EXPECT_EQ(number(received[e]->lineType()), kept(edges[e].lineType, 1, 3));
        expectElementColor(received[e]->color(), edges[e].attributes);
    }
}

void expectMesh(const zqk::ExcVisuMesh& mesh, const model::VisuLeaf& leaf) {
    EXPECT_EQ(mesh.displayName(), mp::utf8ToWide(leaf.displayName));
    // An absent id is expected as an empty string, so the received side does not tell it apart
    // from an id that was written empty.
    EXPECT_EQ(mesh.id(), mp::utf8ToWide(leaf.id.value_or("")));
    EXPECT_EQ(mesh.mechanicalId(), mp::utf8ToWide(leaf.mechanicalId.value_or("")));
    EXPECT_EQ(number(mesh.geometryType()), kept(leaf.geometryType, 1, 3));
    ASSERT_EQ(mesh.faces().size(), leaf.faces.size());
    for (std::size_t f = 0; f < leaf.faces.size(); ++f) {
        SCOPED_TRACE("face " + std::to_string(f));
        const auto& face = leaf.faces[f];
        const zqk::ExcVisuFace& received = *mesh.faces()[f];
        EXPECT_EQ(received.vertices(), face.vertices);
        EXPECT_EQ(received.normals(), face.normals);
        // As many entries as the iterator counts; those it did not yield keep their defaults.
        const std::size_t count = face.polygonCount ? static_cast<std::size_t>(*face.polygonCount)
                                                    : face.polygons.size();
        // The count written in the model wins over the number of polygons listed. With
        // polygonCount 5 and three polygons, five entries are expected: 0 to 2 carry data, 3 and 4
        // have type 0 and no indices. Without a polygonCount both numbers are the same and the
        // default branch is never reached.
        ASSERT_EQ(received.polygons().size(), count);
        for (std::size_t p = 0; p < count; ++p) {
            const auto& polygon = received.polygons()[p];
            if (p < face.polygons.size()) {
                // A polygon without a type becomes 0 through value_or, which kept leaves at 0
                // because it lies below the range.
                EXPECT_EQ(number(polygon.type()), kept(face.polygons[p].type.value_or(0), 1, 3));
                EXPECT_EQ(polygon.indices(), face.polygons[p].indices);
            } else {
                EXPECT_EQ(number(polygon.type()), 0);
                EXPECT_TRUE(polygon.indices().empty());
            }
        }
        expectElementColor(received.color(), face.attributes);
    }
    expectEdges(mesh.edges(), leaf.edges);
}

// Walks the received tree and the model's tree together, depth first. A failed assertion leaves
// only the call for the current node, so its siblings are still compared and reported.
void expectNode(const zqk::ExcVisuNode& received, const model::VisuNode& node, Filter filter) {
    // The traces of the recursive calls stack up, so a failure deep in the tree is printed with
    // the group names on the way down from the scene root.
    SCOPED_TRACE("node " + node.groupName);
    EXPECT_EQ(received.isLeaf(), node.leaf.has_value());
    EXPECT_EQ(number(received.type()), kept(node.type, 1, 60));
    EXPECT_EQ(received.groupName(), mp::utf8ToWide(node.groupName));
    // Attributes and their colour object are required on every node, even an uncoloured one; a
    // missing colour shows only in hasRGB and hasAlpha. Both pointers are asserted because the
    // next check dereferences them.
    ASSERT_TRUE(received.attributes());
    ASSERT_TRUE(received.attributes()->color());
    expectColor(*received.attributes()->color(), node.attributes.rgb, node.attributes.alpha);
    // Materials are compared by number alone, not by content.
    EXPECT_EQ(received.attributes()->materials().size(), node.attributes.materials.size());
    expectTransformation(received.transformation(), node.transform);
    // Inner nodes end here after their children are compared in order. Everything below reads
    // node.leaf, which is set only for leaves.
    if (!node.leaf) {
        ASSERT_EQ(received.childNodes().size(), node.children.size());
        for (std::size_t c = 0; c < node.children.size(); ++c)
            expectNode(*received.childNodes()[c], node.children[c], filter);
        return;
    }
    // A leaf's payload by the engine's node type; the filter leaves it out, never the node.
    const bool mesh = node.type == 5, wire = node.type == 7, pointSet = node.type == 9;
    const bool geometry = mesh || wire || pointSet;
    // At most one of the four payloads is expected. A leaf of type 5 has a mesh under WithoutPmi
    // and Everything, and no payload at all under PmiOnly. A PMI leaf is the mirror case: it is
    // bare under WithoutPmi.
    EXPECT_EQ(received.mesh() != nullptr, mesh && filter != Filter::PmiOnly);
    EXPECT_EQ(received.wire() != nullptr, wire && filter != Filter::PmiOnly);
    EXPECT_EQ(received.pointSet() != nullptr, pointSet && filter != Filter::PmiOnly);
    EXPECT_EQ(received.pmi() != nullptr, !geometry && filter != Filter::WithoutPmi);
    // The contents are compared only where a payload really arrived. A missing one has already
    // been reported by the pointer checks above, and the test goes on without dereferencing null.
    if (received.mesh()) expectMesh(*received.mesh(), *node.leaf);
    if (received.wire()) expectEdges(received.wire()->edges(), node.leaf->edges);
    if (received.pointSet()) {
        ASSERT_EQ(received.pointSet()->points().size(), node.leaf->pointSets.size());
        for (std::size_t p = 0; p < node.leaf->pointSets.size(); ++p)
            EXPECT_EQ(received.pointSet()->points()[p]->points(), node.leaf->pointSets[p].points);
    }
    if (received.pmi()) {
        EXPECT_EQ(received.pmi()->displayName(), mp::utf8ToWide(node.leaf->displayName));
        expectEdges(received.pmi()->edges(), node.leaf->edges);
        ASSERT_EQ(received.pmi()->texts().size(), node.leaf->texts.size());
        for (std::size_t t = 0; t < node.leaf->texts.size(); ++t)
            EXPECT_EQ(received.pmi()->texts()[t]->text(), mp::utf8ToWide(node.leaf->texts[t].text));
        // Linked elements are checked by number only; their targets are not compared.
        EXPECT_EQ(received.pmi()->linkedElements().size(), node.leaf->linkedElements.size());
    }
}

void expectView(const zqk::ExcVisuView& received, const model::VisuView& view) {
    EXPECT_EQ(received.displayName(), mp::utf8ToWide(view.displayName));
    EXPECT_EQ(received.id(), mp::utf8ToWide(view.id.value_or("")));
    // A view that does not say whether it is hidden is expected to be visible.
    EXPECT_EQ(received.isHidden(), view.hidden.value_or(false));
    EXPECT_EQ(received.annotationIds().size(), view.annotationIds.size());
}

void expectCapture(const zqk::ExcVisuCapture& received, const model::VisuCapture& capture) {
    EXPECT_EQ(received.displayName(), mp::utf8ToWide(capture.displayName));
    EXPECT_EQ(received.id(), mp::utf8ToWide(capture.id.value_or("")));
    EXPECT_EQ(received.hiddenText(), mp::utf8ToWide(capture.hiddenText));
    // For the clipping plane only the presence of the plane and of its coefficients is compared,
    // not their values.
    EXPECT_EQ(received.clippingPlane().hasPlane(), capture.clippingPlane.has_value());
    EXPECT_EQ(received.clippingPlane().hasCoefficients(), capture.clippingCoefficients.has_value());
    // The camera type decides which of the two numbers survives. Type 1 keeps the perspective
    // angle and expects a zoom factor of 0.0, type 2 does the opposite, and a type outside 1 to 2
    // becomes 0 and expects 0.0 for both.
    const std::int32_t cameraType = kept(capture.camera.type, 1, 2);
    EXPECT_EQ(number(received.camera().type()), cameraType);
    EXPECT_EQ(received.camera().perspectiveViewAngle(), cameraType == 1 ? capture.camera.perspectiveViewAngle : 0.0);
    EXPECT_EQ(received.camera().orthographicZoomFactor(),
              cameraType == 2 ? capture.camera.orthographicZoomFactor : 0.0);
    EXPECT_EQ(received.camera().name(), mp::utf8ToWide(capture.camera.name));
    EXPECT_EQ(received.linkedElements().size(), capture.bodies.size());
}

// Compares a whole tree in the order units, scene, views, captures. The filter is handed down to
// the nodes, since the scene keeps its shape under every filter and only leaf payloads vary.
void expectTree(const zqk::ExcVisualizationData& received, const model::VisuData& data, Filter filter) {
    EXPECT_EQ(number(received.units()), kept(data.units, 1, 13));
    ASSERT_EQ(received.sceneRootNodes().size(), data.scene.size());
    for (std::size_t n = 0; n < data.scene.size(); ++n)
        expectNode(*received.sceneRootNodes()[n], data.scene[n], filter);
    // PMI-only trees must have no views or captures even though the model has them;
    // partsWithEveryLeaf asks for some in every part.
    if (filter == Filter::PmiOnly) {
        EXPECT_TRUE(received.views().empty());
        EXPECT_TRUE(received.captures().empty());
        return;
    }
    ASSERT_EQ(received.views().size(), data.views.size());
    for (std::size_t v = 0; v < data.views.size(); ++v) expectView(*received.views()[v], data.views[v]);
    ASSERT_EQ(received.captures().size(), data.captures.size());
    for (std::size_t c = 0; c < data.captures.size(); ++c) expectCapture(*received.captures()[c], data.captures[c]);
}

// Every section of a part's visualization, a few items each, over a flat set of parts.
GeneratorOptions partsWithEveryLeaf(LineKind kind, std::size_t depth) {
    GeneratorOptions options;
    options.kind = kind;
    options.parts = 3;
    options.depth = depth;
    options.meshFaces = 6;
    options.wires = 1;
    options.pointSets = 1;
    options.pmiLeaves = 2;
    options.viewsAndCaptures = 3;
    return options;
}

// The visualization each reference id should carry: its part's, or none (an empty tree) for
// an assembly.
std::map<std::uint32_t, const model::VisuData*> visualizationByReference(const Model& model) {
    // The map holds pointers into the given model, so the model must stay alive and unchanged for
    // as long as the map is used.
    std::map<std::uint32_t, const model::VisuData*> byId;
    // Every reference starts as null, which the test reads as an assembly. The parts then
    // overwrite their own entries, so what is still null at the end belongs to no part.
    for (const auto* reference : uniqueReferences(model)) byId[reference->id] = nullptr;
    // A part whose reference is not among the unique ones gets no entry, so a block sent for it
    // would fail as an unknown reference.
    for (const auto& part : model.parts)
        if (auto reached = byId.find(part.reference); reached != byId.end()) reached->second = &part.visualization;
    return byId;
}

// The record type cannot be deduced from a lambda, so callers name it, as in
// recordOf<zqk::imp::OptionsSTEP>. That also fixes what auto& means in their generic lambdas.
template <class Record>
zqk::FormatOptionsPtr recordOf(const std::function<void(Record&)>& fill) {
    auto record = std::make_shared<Record>();
    fill(*record);
    return record;
}

struct BlockCase {
    // Becomes part of the test's name, so it has to be unique and made of characters GoogleTest
    // accepts there.
    const char* name;
    LineKind kind;
    std::size_t depth;
    // A function instead of a finished record, so each run builds its own and the runs with and
    // without threads share no options object.
    std::function<zqk::FormatOptionsPtr()> record;  // null: the format's own choice
    Filter filter;
    // The block visualizations come after this many stage-3 ends, before the next.
    std::size_t stage3EndsBefore;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages, where it would otherwise dump the raw bytes of the struct.
void PrintTo(const BlockCase& c, std::ostream* out) { *out << c.name; }

const BlockCase kBlockCases[] = {
    // STL imports the visualization alone (representation 1): PMI is left out.
    {"StlVisualizationOnly", LineKind::Stl, 1, nullptr, Filter::WithoutPmi, 0},
    // Representation 3: everything, stage 3 before the mechanical stages.
    {"StepVisualizationAndGeometry", LineKind::Step, 3,
     [] {
         return recordOf<zqk::imp::OptionsSTEP>([](auto& r) {
             r.setImportVisualization(true);
             r.setImportGeometry(true);
         });
     },
     Filter::Everything, 0},
    // A lone part wrapped by the engine, with visualization PMI in representation 2: the first
    // stage 3 is empty, the second carries PMI-only trees.
    {"StepWrappedPartWithVisualizationPmi", LineKind::Step, 1,
     [] {
         return recordOf<zqk::imp::OptionsSTEP>(
             [](auto& r) { r.setVisuPMIProcessingMode(static_cast<zqk::EVisuPMIProcessingMode>(1)); });
     },
     Filter::PmiOnly, 1},
};

class BlockVisualization : public ::testing::TestWithParam<std::tuple<BlockCase, bool>> {
protected:
    clitest::TestFolder folder{"zqk-block-visu"};
};

TEST_P(BlockVisualization, EveryUniqueReferenceSendsItsTreeFilteredByTheTypeBeforeItsStageEnds) {
    const auto& [c, threads] = GetParam();
    Model written;
    // The callback keeps a copy of the generated model. All expectations are read from that copy,
    // and the map below points into it, so it has to outlive the checks.
    const auto file = writeModel(folder, partsWithEveryLeaf(c.kind, c.depth), [&](Model& model) { written = model; });
    ImportWorker worker(folder);
    auto options = ImportWorker::optionsFor(file);
    // With an empty function the options stay as optionsFor made them.
    if (c.record) options->setFormatOptions(c.record());
    const parent::ImportOutcome outcome = worker.import(options, threads);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);

    const auto expected = visualizationByReference(written);
    const auto stage3Ends = positions(outcome, L"ExcStageFinished", 3);
    // Guards the index below: a case with stage3EndsBefore 1 needs at least two stage-3 ends.
    ASSERT_GT(stage3Ends.size(), c.stage3EndsBefore);
    const std::size_t before = stage3Ends[c.stage3EndsBefore];
    // Together with the line above this opens a window of arrival positions, both ends excluded.
    // If stage 3 ends at positions 10 and 25, stage3EndsBefore 1 allows blocks at 11 to 24. With 0
    // the window runs from 1 to 9, so a block may not be the very first arrival.
    const std::size_t after = c.stage3EndsBefore == 0 ? 0 : stage3Ends[c.stage3EndsBefore - 1];
    std::set<std::uint64_t> blocks;
    for (const std::size_t at : positions(outcome, L"ExcBlockVisualization")) {
        const parent::Arrival& arrival = outcome.arrivals[at];
        ASSERT_TRUE(arrival.blockId);
        SCOPED_TRACE("block " + std::to_string(*arrival.blockId));
        EXPECT_LT(at, before) << "after the end of its stage 3";
        EXPECT_GT(at, after) << "before the stage 3 it belongs to";
        // insert reports false in second when the id is already in the set, which reveals a
        // reference sent twice.
        EXPECT_TRUE(blocks.insert(*arrival.blockId).second) << "sent twice";
        const auto found = expected.find(static_cast<std::uint32_t>(*arrival.blockId));
        ASSERT_NE(found, expected.end()) << "no such reference";
        ASSERT_TRUE(arrival.visualization);
        // A null entry marks a reference that belongs to no part.
        if (found->second) {
            expectTree(*arrival.visualization, *found->second, c.filter);
        } else {
            // An assembly has no part visualization of its own: an empty tree.
            EXPECT_TRUE(arrival.visualization->sceneRootNodes().empty());
            EXPECT_TRUE(arrival.visualization->views().empty());
            EXPECT_TRUE(arrival.visualization->captures().empty());
        }
    }
    // Every id was found among the expected ones and the set holds no repeats, so equal sizes mean
    // that no reference was left out.
    EXPECT_EQ(blocks.size(), expected.size());
    EXPECT_EQ(positions(outcome, L"ExcRootAssemblyVisualization").size(), 0u);
    // The worker is closed before the journal is checked, so the check sees the state after
    // shutdown.
    worker.close();
    worker.journal().expectNothingLive();
}

std::string blockCaseName(const ::testing::TestParamInfo<std::tuple<BlockCase, bool>>& info) {
    // Both halves are needed for unique names, since each case runs twice:
    // StlVisualizationOnlyWithThreads and StlVisualizationOnlyWithoutThreads.
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "WithThreads" : "WithoutThreads");
}

INSTANTIATE_TEST_SUITE_P(Formats, BlockVisualization,
                         ::testing::Combine(::testing::ValuesIn(kBlockCases), ::testing::Bool()), blockCaseName);

// A VELKOR V5 product asking for its saved root-assembly visualization alone.
zqk::ImportOptionsPtr rootVisualizationOptions(const std::filesystem::path& file) {
    auto options = ImportWorker::optionsFor(file);
    options->setFormatOptions(recordOf<zqk::imp::OptionsVelkorV5>([](auto& r) {
        r.setImportVisualization(true);
        r.setImportRootVisualization(true);
    }));
    return options;
}

// The flag is the only difference between the models of the two root tests, so a different outcome
// comes from the saved visualization alone.
GeneratorOptions productWithRootVisualization(bool saved) {
    GeneratorOptions options;
    options.kind = LineKind::VelkorV5Product;
    options.parts = 3;
    options.depth = 3;
    options.rootVisualization = saved;
    options.viewsAndCaptures = 2;
    return options;
}

// The depth-5 nodes of the saved tree, each with its depth-2 ancestor's transform.
struct Depth5 {
    // Points into the saved tree and is valid only as long as the model it was collected from.
    const model::VisuNode* node;
    std::optional<model::NodeTransform> placement;
};

// Scene roots count as depth 1, so depth 5 is four levels of children below them. A branch that
// ends earlier adds nothing. Only the transform at depth 2 is carried along, and all depth-5 nodes
// below the same depth-2 node share it.
std::vector<Depth5> depth5Nodes(const model::VisuData& data) {
    std::vector<Depth5> found;
    for (const auto& root : data.scene)
        for (const auto& d2 : root.children)
            for (const auto& d3 : d2.children)
                for (const auto& d4 : d3.children)
                    for (const auto& d5 : d4.children) found.push_back({&d5, d2.transform});
    return found;
}

class RootVisualization : public ::testing::TestWithParam<bool> {
protected:
    clitest::TestFolder folder{"zqk-root-visu"};
};

TEST_P(RootVisualization, OneChunkPerDepthFiveNodeViewAndCaptureArrivesBeforeTheEndOfStageTwo) {
    Model written;
    const auto file = writeModel(folder, productWithRootVisualization(true), [&](Model& model) { written = model; });
    // Must hold before the optional is dereferenced on the next line.
    ASSERT_TRUE(written.rootVisualization);
    const model::VisuData& saved = *written.rootVisualization;
    const auto nodes = depth5Nodes(saved);
    ASSERT_FALSE(nodes.empty());
    // The generator gives one depth-2 branch a placement and the other none.
    ASSERT_TRUE(std::any_of(nodes.begin(), nodes.end(), [](const Depth5& d) { return d.placement.has_value(); }));
    // With both kinds present, the run covers chunks that carry a transformation and chunks whose
    // transformation must be null.
    ASSERT_TRUE(std::any_of(nodes.begin(), nodes.end(), [](const Depth5& d) { return !d.placement.has_value(); }));

    ImportWorker worker(folder);
    const parent::ImportOutcome outcome = worker.import(rootVisualizationOptions(file), GetParam());
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);
    // The list is compared as a whole: stages 1 and 2 end once each, in this order, and no other
    // stage ends.
    EXPECT_EQ(stageEnds(outcome), (std::vector<std::int32_t>{1, 2}));

    const auto stage2End = positions(outcome, L"ExcStageFinished", 2);
    ASSERT_EQ(stage2End.size(), 1u);
    const auto chunks = positions(outcome, L"ExcRootAssemblyVisualization");
    // One chunk for each item: 4 nodes, 2 views and 2 captures would make 8.
    ASSERT_EQ(chunks.size(), nodes.size() + saved.views.size() + saved.captures.size());
    // Chunks come in no fixed order: each is matched by what it carries.
    std::multiset<std::string> nodesSeen, viewsSeen, capturesSeen;
    for (const std::size_t at : chunks) {
        EXPECT_LT(at, stage2End[0]);
        const auto& chunk = outcome.arrivals[at].visualization;
        ASSERT_TRUE(chunk);
        EXPECT_EQ(number(chunk->units()), kept(saved.units, 1, 13));
        // Exactly one item across the three lists. This makes the branches below exclusive and
        // lets the last one read the first capture without checking for it.
        ASSERT_EQ(chunk->sceneRootNodes().size() + chunk->views().size() + chunk->captures().size(), 1u);
        if (!chunk->sceneRootNodes().empty()) {
            const zqk::ExcVisuNode& node = *chunk->sceneRootNodes()[0];
            const std::string name = mp::wideToAnsi(node.groupName());
            nodesSeen.insert(name);
            // Nodes are matched by group name and the first hit is taken, so the comparison relies
            // on depth-5 nodes having distinct names.
            const auto match = std::find_if(nodes.begin(), nodes.end(),
                                            [&](const Depth5& d) { return d.node->groupName == name; });
            ASSERT_NE(match, nodes.end()) << name;
            // A copy, so that the transform can be replaced without changing the saved tree.
            model::VisuNode expected = *match->node;
            // The chunk is expected to carry the placement of its depth-2 ancestor in place of the
            // node's own transform, or none where the ancestor has none.
            expected.transform = match->placement;
            expectNode(node, expected, Filter::Everything);
        } else if (!chunk->views().empty()) {
            const std::string name = mp::wideToAnsi(chunk->views()[0]->displayName());
            viewsSeen.insert(name);
            const auto match = std::find_if(saved.views.begin(), saved.views.end(),
                                            [&](const model::VisuView& v) { return v.displayName == name; });
            ASSERT_NE(match, saved.views.end()) << name;
            expectView(*chunk->views()[0], *match);
        } else {
            const std::string name = mp::wideToAnsi(chunk->captures()[0]->displayName());
            capturesSeen.insert(name);
            const auto match = std::find_if(saved.captures.begin(), saved.captures.end(),
                                            [&](const model::VisuCapture& v) { return v.displayName == name; });
            ASSERT_NE(match, saved.captures.end()) << name;
            expectCapture(*chunk->captures()[0], *match);
        }
    }
    // The total alone would not notice a shift between the kinds: 5 nodes, 1 view and 2 captures
    // also make 8 where 4, 2 and 2 are expected. The multisets keep repeated names, so each size
    // is the number of chunks of that kind.
    EXPECT_EQ(nodesSeen.size(), nodes.size());
    EXPECT_EQ(viewsSeen.size(), saved.views.size());
    EXPECT_EQ(capturesSeen.size(), saved.captures.size());
    worker.close();
    worker.journal().expectNothingLive();
}

TEST_P(RootVisualization, AFileWithoutSavedRootVisualizationSendsNoChunkAndStillEndsStageTwo) {
    const auto file = writeModel(folder, productWithRootVisualization(false));
    ImportWorker worker(folder);
    const parent::ImportOutcome outcome = worker.import(rootVisualizationOptions(file), GetParam());
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);
    // Missing saved data does not cut the import short: the result code is still 1 and the stages
    // end as they do with saved data.
    EXPECT_EQ(stageEnds(outcome), (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(positions(outcome, L"ExcRootAssemblyVisualization").empty());
    // The log is what close returns, so the worker has to be closed before its text can be
    // searched. The notice must appear exactly once.
    const std::string log = worker.close();
    EXPECT_EQ(countOf(log, "Input file has no cached root assembly visualization data"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Threads, RootVisualization, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "WithThreads" : "WithoutThreads";
});

}  // namespace
