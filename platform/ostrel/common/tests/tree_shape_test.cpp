// The check a tree passes before it is written: the cycle it holds, or its depth.
#include "tree_shape.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace ostrel::detail {
namespace {

using Graph = std::map<int, std::vector<int>>;

// A node without an entry in the graph is a leaf, so the cases list only nodes that have children.
TreeShape<int> shape(const std::vector<int>& roots, const Graph& graph) {
    return shapeOf(roots, [&](int node) {
        const auto found = graph.find(node);
        return found != graph.end() ? found->second : std::vector<int>{};
    });
}

// In the shorter-path case node 4 is done with height 1 before 2 is entered; 3 then takes 1 + 1 =
// 2 from it, 2 gets 3 and the root 4, so a finished node still lengthens a later path. In the ring
// below a shared block the walk holds 1, 2, 4, 5, 6 when it meets 4 again, and the cycle starts at
// 4, without 1 and 2.
TEST(TreeShape, CyclesAreFoundFromTheNodeMetAgainAndDepthCountsModels) {
    const struct {
        const char* what;
        std::vector<int> roots;
        Graph graph;
        std::vector<int> cycle;
        std::size_t depth;
    } cases[] = {
        {"a lone part", {1}, {}, {}, 1},
        {"a shared block on two paths", {1}, {{1, {2, 3}}, {2, {4}}, {3, {4}}, {4, {5}}}, {}, 4},
        {"the shared block met first on the shorter path", {1}, {{1, {4, 2}}, {2, {3}}, {3, {4}}}, {}, 4},
        {"a block placing itself", {1}, {{1, {2}}, {2, {2}}}, {2}, 0},
        {"two blocks placing each other", {1}, {{1, {2}}, {2, {3}}, {3, {2}}}, {2, 3}, 0},
        {"a ring below a shared block",
         {1},
         {{1, {2, 3}}, {2, {4}}, {3, {4}}, {4, {5}}, {5, {6}}, {6, {4}}},
         {4, 5, 6},
         0},
        {"a ring reached from the second root", {1, 7}, {{1, {2}}, {7, {8}}, {8, {7}}}, {7, 8}, 0},
        {"no roots", {}, {}, {}, 0},
    };
    for (const auto& c : cases) {
        const TreeShape<int> found = shape(c.roots, c.graph);
        EXPECT_EQ(found.cycle, c.cycle) << c.what;
        EXPECT_EQ(found.depth, c.depth) << c.what;
    }
}

TEST(TreeShape, AChainFarDeeperThanAnyStackIsWalkedWithoutRecursion) {
    constexpr int kDepth = 300000;
    Graph chain;
    // The last node gets no entry and ends the chain, so the depth equals kDepth.
    for (int node = 1; node < kDepth; ++node) chain[node] = {node + 1};
    EXPECT_EQ(shape({1}, chain).depth, static_cast<std::size_t>(kDepth));
    // Linking the end back to node 1 puts the whole chain on the cycle.
    chain[kDepth] = {1};
    EXPECT_EQ(shape({1}, chain).cycle.size(), static_cast<std::size_t>(kDepth));
}

}  // namespace
}  // namespace ostrel::detail
