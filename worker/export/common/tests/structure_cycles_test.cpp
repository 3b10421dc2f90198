// Which structures reach a block from itself: shared blocks and unknown ids are no cycle.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "export/common/structure_cycles.h"

namespace zqk::exp {
namespace {

// Blocks 1..n; each edge (parent, child) is a reference, parent 0 being the root.
ExcProductStructure structureOf(int blocks, const std::vector<std::pair<int, int>>& edges) {
    ExcProductStructure structure;
    // One slot more than there are blocks, so that an id indexes its block directly; slot 0 stays
    // null because parent 0 means the root.
    std::vector<std::shared_ptr<ExcBlock>> byId(static_cast<std::size_t>(blocks) + 1);
    for (int id = 1; id <= blocks; ++id) {
        auto block = std::make_shared<ExcBlock>();
        byId[static_cast<std::size_t>(id)] = block;
        block->setId(static_cast<std::uint64_t>(id));
        block->setName(L"b" + std::to_wstring(id));
        structure.addBlock(block);
    }
    for (auto [parent, child] : edges) {
        auto reference = std::make_shared<ExcBlockReference>();
        // The child id is not checked against the blocks, which lets a case refer to a missing
        // one; a parent indexes byId and so must lie in 0..blocks.
        reference->setBlockId(static_cast<std::uint64_t>(child));
        if (parent == 0) structure.addRootBlockReference(reference);
        else byId[static_cast<std::size_t>(parent)]->addBlockReference(reference);
    }
    return structure;
}

struct CycleCase {
    const char* what;
    int blocks;
    std::vector<std::pair<int, int>> edges;
    // The id of the block expected to be reported, or nullopt when no cycle should be found.
    std::optional<std::uint64_t> cyclic;
};

class CyclicBlock : public ::testing::TestWithParam<CycleCase> {};

TEST_P(CyclicBlock, IsFoundOnlyWhenABlockReachesItself) {
    const CycleCase& c = GetParam();
    EXPECT_EQ(findCyclicBlock(structureOf(c.blocks, c.edges)), c.cyclic);
}

// The expected id is the block where the walk closes the cycle: with root, 1, 2, 3 and back to 2,
// that is block 2, not 3. In the last case blocks 1 and 2 refer to each other, but no root
// reference leads to them, so nothing is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, CyclicBlock,
    ::testing::Values(
        CycleCase{"tree", 3, {{0, 1}, {1, 2}, {1, 3}}, std::nullopt},
        CycleCase{"shared block, diamond", 4, {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {3, 4}}, std::nullopt},
        CycleCase{"same block twice under one parent", 2, {{0, 1}, {1, 2}, {1, 2}}, std::nullopt},
        CycleCase{"unknown id", 1, {{0, 1}, {1, 9}}, std::nullopt},
        CycleCase{"self reference", 2, {{0, 1}, {1, 2}, {2, 2}}, std::uint64_t{2}},
        CycleCase{"through two blocks", 3, {{0, 1}, {1, 2}, {2, 3}, {3, 2}}, std::uint64_t{2}},
        CycleCase{"cycle reached by the second root only", 3, {{0, 1}, {0, 2}, {2, 3}, {3, 2}}, std::uint64_t{2}},
        CycleCase{"cycle no root reaches", 2, {{1, 2}, {2, 1}}, std::nullopt}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "shared
        // block, diamond" becomes "shared_block__diamond". Descriptions must still differ after
        // the replacement.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(RequireAcyclicStructure, NamesTheBlockItRefuses) {
    try {
        // The walk goes from the root to 1, to 2 and back to 1, so the message names block 1 with
        // the name structureOf gave it.
        requireAcyclicStructure(structureOf(2, {{0, 1}, {1, 2}, {2, 1}}));
        FAIL() << "a cyclic structure passed";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Cyclic product structure: block 1 \"b1\" contains itself");
    }
}

TEST(FindCyclicBlock, WalksAVeryDeepChainWithoutRecursion) {
    constexpr int kDepth = 200000;
    std::vector<std::pair<int, int>> edges{{0, 1}};
    // The last edge added is 199999 to 200000, which makes one chain through all the blocks; a
    // stack frame per level could overflow the call stack.
    for (int id = 1; id < kDepth; ++id) edges.emplace_back(id, id + 1);
    EXPECT_EQ(findCyclicBlock(structureOf(kDepth, edges)), std::nullopt);
}

}  // namespace
}  // namespace zqk::exp
