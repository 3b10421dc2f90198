// The order in which the stage ends reach the parent, per representation, with the
// conversions on the kernel's worker threads and inline.
#include "import_run_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zqk::ostrel::quarn {
namespace {

// One row of the expected stage ends. The two lists together must account for the whole received
// list, so an extra, missing or repeated end fails even when it falls in the unordered part.
struct OrderCase {
    const char* name;
    FormatChoice choice;
    std::vector<int> inOrder;   // the first ends, in this order
    std::vector<int> anyOrder;  // the ends after them, in any order
};

FormatChoice choose(int representation, bool previewGraphics, bool rootVisualization) {
    FormatChoice choice;
    choice.representation = representation;
    choice.previewGraphics = previewGraphics;
    choice.rootVisualization = rootVisualization;
    return choice;
}

// The second end is 2 when rootVisualization is set and 3 otherwise, whatever the preview flag
// says. Representations 2 and 3 add 4 and 5, whose mutual order is left open; representation 1
// stops after two ends.
const OrderCase kOrders[] = {
    {"visualizationInParts", choose(1, false, false), {1, 3}, {}},
    {"visualizationInRoot", choose(1, false, true), {1, 2}, {}},
    {"mechanical", choose(2, false, false), {1, 3}, {4, 5}},
    {"mechanicalWithPreview", choose(2, true, false), {1, 3}, {4, 5}},
    {"mechanicalWithRootPreview", choose(2, true, true), {1, 2}, {4, 5}},
    {"mechanicalAndVisualization", choose(3, false, false), {1, 3}, {4, 5}},
    {"mechanicalAndRootVisualization", choose(3, false, true), {1, 2}, {4, 5}},
};

class StageOrder : public ::testing::TestWithParam<std::tuple<OrderCase, Threads>> {};

TEST_P(StageOrder, FollowsTheRepresentation) {
    const auto& [row, threads] = GetParam();
    // hardware_concurrency() may also answer 0 when the count is unknown, and that skips too. The
    // check comes before ImportRun, which would start the engine module.
    if (threads == Threads::On && std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "no kernel pool here";
    ImportRun run(threads);
    ASSERT_FALSE(run.import(run.write(flatParts(6)), row.choice));
    EXPECT_EQ(run.kernelThreads(), threads == Threads::On);

    const std::vector<int>& ends = run.received().stageEnds;
    // This has to be an ASSERT: the slices below step inOrder.size() elements into the list and
    // would run past the end of a shorter one.
    ASSERT_EQ(ends.size(), row.inOrder.size() + row.anyOrder.size()) << ::testing::PrintToString(ends);
    EXPECT_EQ(std::vector<int>(ends.begin(), ends.begin() + static_cast<long>(row.inOrder.size())), row.inOrder);
    EXPECT_THAT(std::vector<int>(ends.begin() + static_cast<long>(row.inOrder.size()), ends.end()),
                ::testing::UnorderedElementsAreArray(row.anyOrder));
    EXPECT_EQ(run.received().structures.size(), 1u);
    // find() answers the first position, so this compares the first structure with the first stage
    // end. A missing 'S' gives npos, which is not less than anything and fails.
    EXPECT_LT(run.received().sequence.find('S'), run.received().sequence.find('E'));
    EXPECT_EQ(run.log.count(5, "Ostrel finished in "), 1u);
    EXPECT_EQ(run.log.count(5, "Worker threads finished their work in "), 1u);
    EXPECT_LT(run.log.text().find("Ostrel finished in "),
              run.log.text().find("Worker threads finished their work in "));
}

// Seven rows times two thread settings give fourteen tests, named for example "mechanical_inline".
INSTANTIATE_TEST_SUITE_P(Cases, StageOrder,
                         ::testing::Combine(::testing::ValuesIn(kOrders), ::testing::Values(Threads::Off, Threads::On)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Threads::On ? "_kernelThreads" : "_inline");
                         });

// ---- many results on few workers -------------------------------------------------------------

TEST(ManyResults, HundredPartsOnFourWorkersAreEachSubmittedAndSettledOnce) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "no kernel pool here";
    ImportRun run(Threads::On);
    ASSERT_TRUE(run.kernelThreads());
    ASSERT_FALSE(run.import(run.writeFlat(100), {}));

    EXPECT_EQ(run.log.count(5, "Submitted subtask, data id: 6"), 100u);
    EXPECT_EQ(run.log.count(5, "Block PMI sent in "), 100u);
    // A result that came back after its subtask had been settled, or for an id nobody submitted,
    // would show up here.
    EXPECT_EQ(run.log.count(2, "Unknown subtask (id: 6)"), 0u);
    const auto& ends = run.received().stageEnds;
    EXPECT_EQ(std::count(ends.begin(), ends.end(), 5), 1);
    // Every part's entities were handed over once and released by the main thread.
    std::size_t released = 0;
    // The comparison adds 1 for a release line and 0 for other lines. One release per part makes
    // 100.
    for (const JournalLine& line : run.journal().lines()) released += line.kind == "release";
    EXPECT_EQ(released, 100u);
    EXPECT_EQ(::ostrel::testing::livePartEntities(), 0u);
}

}  // namespace
}  // namespace zqk::ostrel::quarn
