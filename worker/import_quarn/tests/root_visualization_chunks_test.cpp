// The converted root-assembly visualization cut into chunks and sent by several senders at
// once: which nodes travel, with which transformation, and that every chunk reaches the parent
// however many senders run, whatever one failed send or an interruption does.
#include "core/spine/handler.h"
#include "core/spine/testing/in_process_parent.h"
#include "import_quarn/visualization_results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zqk::ostrel::quarn {
namespace {

// Builds small visualization trees by hand, cuts them with splitRootVisualization and passes the
// chunks to sendRootVisualizationConcurrently, with an in-process parent at the other end. A scene
// root counts as depth 1, so the cut falls four levels below it. The split tests look at the chunk
// list directly, order included. The sender tests count the received chunks by name and compare
// with everyChunkOnce, so a lost or doubled chunk shows while the order of arrival does not
// matter. The names given in twoRootTree therefore have to match both lists of expectations.
std::shared_ptr<ExcVisuNode> node(const std::wstring& name, std::vector<std::shared_ptr<ExcVisuNode>> children = {}) {
    auto n = std::make_shared<ExcVisuNode>();
    n->setGroupName(name);
    for (auto& child : children) n->addChildNode(std::move(child));
    return n;
}

// Only x varies, so one number tells which transformation a chunk ended up with: 10 for the placed
// branch, 99 for the node's own.
std::shared_ptr<ExcTransformation> translation(double x) {
    auto t = std::make_shared<ExcTransformation>();
    t->translation().set(x, 0, 0);
    return t;
}

std::shared_ptr<ExcVisuView> view(const std::wstring& name) {
    auto v = std::make_shared<ExcVisuView>();
    v->setDisplayName(name);
    return v;
}

std::shared_ptr<ExcVisuCapture> capture(const std::wstring& name) {
    auto c = std::make_shared<ExcVisuCapture>();
    c->setDisplayName(name);
    return c;
}

// depth2 -> d3 -> d4 -> the given depth-5 nodes.
std::shared_ptr<ExcVisuNode> branch(const std::wstring& name, std::vector<std::shared_ptr<ExcVisuNode>> depth5,
                                    std::shared_ptr<ExcTransformation> placement = nullptr) {
    auto d2 = node(name, {node(name + L"/d3", {node(name + L"/d4", std::move(depth5))})});
    // A null placement, the default, leaves the branch without a transformation, and the chunks
    // cut from it must then have none either.
    d2->setTransformation(std::move(placement));
    return d2;
}

// Two scene roots holding three depth-5 nodes: a placed branch with two (one with a
// transformation of its own and a child), an unplaced branch with one, and a branch that ends
// at depth 4; two views and a capture.
std::shared_ptr<ExcVisualizationData> twoRootTree() {
    auto tree = std::make_shared<ExcVisualizationData>();
    // The split test expects this same value on each chunk, so the two have to change together.
    tree->setUnits(static_cast<ELengthUnitType>(7));
    auto own = node(L"a5", {node(L"a6")});
    // This transformation must not survive the cut: the chunk has to show the 10 of branch "a"
    // instead of 99.
    own->setTransformation(translation(99));
    tree->addSceneRootNode(node(L"root-1", {branch(L"a", {own, node(L"b5")}, translation(10))}));
    // Branch "short" stops at s4, one level above the cut, so it yields no chunk and its nodes do
    // not travel.
    tree->addSceneRootNode(
        node(L"root-2", {branch(L"c", {node(L"c5")}), node(L"short", {node(L"s3", {node(L"s4")})})}));
    tree->addView(view(L"view-1"));
    tree->addView(view(L"view-2"));
    tree->addCapture(capture(L"capture-1"));
    return tree;
}

// What one chunk carries, by name: "node:<group>", "view:<name>" or "capture:<name>".
std::wstring contentOf(const ExcVisualizationData& chunk) {
    // Only the first entry of the first filled list gives the name. That identifies a chunk
    // because the split test checks that each holds exactly one item.
    if (!chunk.sceneRootNodes().empty()) return L"node:" + chunk.sceneRootNodes()[0]->groupName();
    if (!chunk.views().empty()) return L"view:" + chunk.views()[0]->displayName();
    if (!chunk.captures().empty()) return L"capture:" + chunk.captures()[0]->displayName();
    return L"empty";
}

TEST(RootVisualizationSplit, OneChunkPerDepthFiveNodeViewAndCaptureInTreeOrderEachWithTheUnits) {
    const auto tree = twoRootTree();
    VisualizationChunks chunks;
    splitRootVisualization(*tree, chunks);
    std::vector<std::wstring> contents;
    for (const auto& chunk : chunks) {
        EXPECT_EQ(chunk->units(), static_cast<ELengthUnitType>(7));
        // The sum covers all three lists, so a chunk with both a node and a view, or with nothing
        // at all, fails here.
        EXPECT_EQ(chunk->sceneRootNodes().size() + chunk->views().size() + chunk->captures().size(), 1u);
        contents.push_back(contentOf(*chunk));
    }
    // Nodes come first across both roots, then the views, then the captures.
    EXPECT_EQ(contents, (std::vector<std::wstring>{L"node:a5", L"node:b5", L"node:c5", L"view:view-1", L"view:view-2",
                                                   L"capture:capture-1"}));
}

TEST(RootVisualizationSplit, ADepthFiveNodeTravelsWholeAndSharesItsDepthTwoAncestorsTransformation) {
    const auto tree = twoRootTree();
    const auto placedBranch = tree->sceneRootNodes()[0]->childNodes()[0];
    // Steps down through a/d3 and a/d4 to a5. The pointer is taken before the cut so that it can
    // be compared with what the chunk carries afterwards.
    const auto ownTransformed = placedBranch->childNodes()[0]->childNodes()[0]->childNodes()[0];
    VisualizationChunks chunks;
    splitRootVisualization(*tree, chunks);
    ASSERT_GE(chunks.size(), 3u);
    // The node itself, not a copy, with its subtree; its own transformation replaced.
    EXPECT_EQ(chunks[0]->sceneRootNodes()[0], ownTransformed);
    ASSERT_EQ(ownTransformed->childNodes().size(), 1u);
    EXPECT_EQ(ownTransformed->childNodes()[0]->groupName(), L"a6");
    // Comparing shared pointers compares identity: a5 and b5 both refer to the branch's own
    // transformation object, not to equal copies.
    EXPECT_EQ(chunks[0]->sceneRootNodes()[0]->transformation(), placedBranch->transformation());
    EXPECT_EQ(chunks[1]->sceneRootNodes()[0]->transformation(), placedBranch->transformation());
    EXPECT_EQ(chunks[1]->sceneRootNodes()[0]->transformation()->translation(), ExcVector3d(10, 0, 0));
    // Under a depth-2 node without transformation: none.
    EXPECT_FALSE(chunks[2]->sceneRootNodes()[0]->transformation());
}

TEST(RootVisualizationSplit, TreesWithoutDepthFiveGiveOnlyTheirViewsAndCaptures) {
    // The first tree is one level too short for a node chunk, so its view and its capture make the
    // two chunks; the second has nothing to cut.
    const struct {
        const char* name;
        std::shared_ptr<ExcVisualizationData> tree;
        std::size_t chunks;
    } cases[] = {
        {"ends at depth 4",
         [] {
             auto tree = std::make_shared<ExcVisualizationData>();
             tree->addSceneRootNode(node(L"r", {node(L"2", {node(L"3", {node(L"4")})})}));
             tree->addView(view(L"v"));
             tree->addCapture(capture(L"c"));
             return tree;
         }(),
         2},
        {"empty", std::make_shared<ExcVisualizationData>(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VisualizationChunks chunks;
        splitRootVisualization(*c.tree, chunks);
        EXPECT_EQ(chunks.size(), c.chunks);
        for (const auto& chunk : chunks) EXPECT_TRUE(chunk->sceneRootNodes().empty());
    }
}

class RootVisualizationSenders : public ::testing::Test {
protected:
    // The chunk contents the parent received, counted.
    std::map<std::wstring, int> received() {
        // The test over several sender counts calls this once a round and expects one of each
        // every time, so a call must not see chunks of earlier rounds.
        std::map<std::wstring, int> contents;
        for (const auto& object : task.parent.all<ExcRootAssemblyVisualization>()) {
            EXPECT_TRUE(object->visualizationData());
            // EXPECT does not stop the function, so a missing payload has to be kept from the
            // dereference here.
            if (object->visualizationData()) ++contents[contentOf(*object->visualizationData())];
        }
        return contents;
    }
    static std::map<std::wstring, int> everyChunkOnce() {
        return {{L"node:a5", 1},     {L"node:b5", 1},     {L"node:c5", 1},
                {L"view:view-1", 1}, {L"view:view-2", 1}, {L"capture:capture-1", 1}};
    }

    zqk::testing::InProcessTask task;
};

TEST_F(RootVisualizationSenders, EveryChunkArrivesOnceWhateverTheNumberOfSenders) {
    // Counts below one must still send everything, and 16 is more senders than there are chunks,
    // which number six.
    for (const int senders : {-3, 0, 1, 4, 16}) {
        SCOPED_TRACE(senders);
        VisualizationChunks chunks;
        // Each round needs a new cut, since sending leaves the chunk list empty.
        splitRootVisualization(*twoRootTree(), chunks);
        sendRootVisualizationConcurrently(chunks, senders);
        EXPECT_TRUE(chunks.empty());
        EXPECT_EQ(received(), everyChunkOnce());
    }
}

TEST_F(RootVisualizationSenders, AChunkThatFailsToSendIsTheOnlyOneMissingAndTheHandlerCountsIt) {
    auto tree = twoRootTree();
    // JSON cannot carry a NaN, so this capture's envelope cannot be written.
    tree->captures()[0]->clippingPlane().origin().setX(std::numeric_limits<double>::quiet_NaN());
    VisualizationChunks chunks;
    splitRootVisualization(*tree, chunks);
    // The counter is static and may already hold failures from earlier tests, so only the
    // difference is checked.
    const std::size_t failedBefore = Handler::failedSends();
    sendRootVisualizationConcurrently(chunks, 3);
    EXPECT_EQ(Handler::failedSends(), failedBefore + 1);
    auto expected = everyChunkOnce();
    // The other five chunks must still arrive, whichever sender met the failing one.
    expected.erase(L"capture:capture-1");
    EXPECT_EQ(received(), expected);
}

TEST_F(RootVisualizationSenders, AnInterruptionOnceTheTreeIsCutStillSendsEveryChunk) {
    VisualizationChunks chunks;
    splitRootVisualization(*twoRootTree(), chunks);
    // The stop is set after the cut and stays set during the whole send, so the senders run with
    // it in force from their first chunk.
    task.application.requestStop();
    sendRootVisualizationConcurrently(chunks, 2);
    task.application.clearStop();
    EXPECT_EQ(received(), everyChunkOnce());
}

}  // namespace
}  // namespace zqk::ostrel::quarn
