/*
 * Checks how pair lists become lookup tables. shiftedPairs supplies the pairs, a Direction picks
 * which side of each pair is the key, and lookup answers with the other side or with the default
 * given at construction. The last case uses a function-local static table to show what a failed
 * build leaves behind.
 */
#include "model/enums/translation_table.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <new>
#include <ranges>

namespace zqk::enums {
namespace {

TEST(ShiftedPairsTest, ListsEveryKeyOnceWithItsShiftedValue) {
    constexpr auto identity = shiftedPairs<0, 3>();
    static_assert(identity.size() == 4);
    static_assert(identity[0].zqkValue == 0 && identity[0].engineValue == 0);
    static_assert(identity[3].zqkValue == 3 && identity[3].engineValue == 3);

    // The third argument is added to each key to get the engine value, and both bounds are
    // included: keys 1 to 3 with -1 give 0 to 2.
    constexpr auto minusOne = shiftedPairs<1, 3, -1>();
    static_assert(minusOne[0].zqkValue == 1 && minusOne[0].engineValue == 0);
    static_assert(minusOne[2].zqkValue == 3 && minusOne[2].engineValue == 2);
}

TEST(TranslationTableTest, KeysBySideOfDirectionAndFallsBackToDefault) {
    constexpr std::array<ValuePair, 3> pairs{{{1, 10}, {2, 20}, {3, 30}}};
    const TranslationTable<std::int32_t> intoEngine(pairs, Direction::IntoEngine, -1);
    const TranslationTable<std::int32_t> intoZqk(pairs, Direction::IntoZqk, 7);

    struct Case {
        const TranslationTable<std::int32_t>* table;
        std::int32_t key;
        std::int32_t expected;
    };
    // The same number can be a key in one direction and a miss in the other: 10 is an engine
    // value, so intoEngine answers -1 for it while intoZqk answers 1.
    const Case cases[] = {
        {&intoEngine, 1, 10}, {&intoEngine, 3, 30}, {&intoEngine, 10, -1}, {&intoEngine, 0, -1},
        {&intoZqk, 10, 1},    {&intoZqk, 30, 3},    {&intoZqk, 1, 7},      {&intoZqk, 31, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.table->lookup(c.key), c.expected) << "key " << c.key;
    }
}

// Which pairs count as duplicates depends on the direction. Into the engine, key 1 occurs twice
// and keeps 5, leaving two keys; into zqk, key 5 occurs twice and keeps 1, the value listed first.
TEST(TranslationTableTest, KeyListedTwiceKeepsItsFirstValue) {
    constexpr std::array<ValuePair, 3> pairs{{{1, 5}, {1, 6}, {2, 5}}};
    const TranslationTable<std::int32_t> intoEngine(pairs, Direction::IntoEngine, 0);
    const TranslationTable<std::int32_t> intoZqk(pairs, Direction::IntoZqk, 0);
    EXPECT_EQ(intoEngine.size(), 2u);
    EXPECT_EQ(intoEngine.lookup(1), 5);
    EXPECT_EQ(intoZqk.lookup(5), 1);
    EXPECT_EQ(intoZqk.lookup(6), 1);
}

// 0xFFFF stays 65535 in an unsigned 16-bit key, so it is an ordinary miss and gives 255.
TEST(TranslationTableTest, SixteenBitKeysCompareInTheirOwnWidth) {
    constexpr std::array<ValuePair, 2> pairs{{{0, 0}, {16, 16}}};
    const TranslationTable<std::uint16_t> table(pairs, Direction::IntoEngine, 255);
    EXPECT_EQ(table.lookup(16), 16);
    EXPECT_EQ(table.lookup(0), 0);
    EXPECT_EQ(table.lookup(0xFFFF), 255);
}

// A table whose first build runs out of memory half-way must come back unbuilt, so that
// the next call builds it again from the start.
std::atomic<int> g_flakyBuilds{0};
std::atomic<bool> g_failNextBuild{true};

// A static local whose constructor throws counts as uninitialised, so the next call runs the
// constructor again. That is why the table lives inside the function.
std::int32_t flakyTranslation(std::int32_t key) {
    static constexpr auto pairs = shiftedPairs<1, 5, 100>();
    static const TranslationTable<std::int32_t> table(pairs | std::views::transform([](const ValuePair& pair) {
                                                          if (pair.zqkValue == 1) {
                                                              ++g_flakyBuilds;
                                                          }
                                                          // The flag is tested only at the third pair, after
                                                          // two pairs have been handed over, and exchange
                                                          // clears it as it throws, so only the first build
                                                          // fails.
                                                          if (pair.zqkValue == 3 && g_failNextBuild.exchange(false)) {
                                                              throw std::bad_alloc();
                                                          }
                                                          return pair;
                                                      }),
                                                      Direction::IntoEngine, 0);
    return table.lookup(key);
}

TEST(TranslationTableTest, BuildThatRunsOutOfMemoryIsRetriedFromTheStart) {
    EXPECT_THROW(flakyTranslation(2), std::bad_alloc);
    EXPECT_EQ(g_flakyBuilds.load(), 1);

    EXPECT_EQ(flakyTranslation(2), 102);
    EXPECT_EQ(flakyTranslation(5), 105);
    EXPECT_EQ(flakyTranslation(6), 0);
    // Two starts in total: the failed build and the one that succeeded. The later lookups reuse
    // the finished table.
    EXPECT_EQ(g_flakyBuilds.load(), 2);
}

}  // namespace
}  // namespace zqk::enums
