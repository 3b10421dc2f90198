/*
 * Feeds sequences of names to makeUniqueName and compares each result, since a result depends on
 * the names counted before it. The counters are created by each test and passed by reference, so
 * they carry over within a test and can be inspected at its end.
 */
#include "core/utils/unique_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zqk {
namespace {

struct Use {
    std::wstring name;
    std::wstring fallback;
    std::wstring expected;
};

// The order of the uses matters: each call raises a count that the later ones see.
void expectSequence(UniqueNameStyle style, const std::vector<Use>& uses, NameCounters& counters) {
    for (const Use& use : uses) {
        EXPECT_EQ(makeUniqueName(use.name, use.fallback, counters, style), use.expected)
            << "name '" << use.name << "' fallback '" << use.fallback << "'";
    }
}

TEST(MakeUniqueNameTest, RepeatsGetTheirCountInParentheses) {
    NameCounters counters;
    expectSequence(UniqueNameStyle::Parentheses,
                   {{L"Part", L"", L"Part"}, {L"part", L"", L"part(1)"}, {L"Part", L"", L"Part(2)"}}, counters);
    EXPECT_EQ(counters.size(), 1u);
    // The key is the upper-case text, and the count includes the first, unnumbered use.
    EXPECT_EQ(counters.at(L"PART"), 3u);
}

TEST(MakeUniqueNameTest, RepeatsGetTheirCountAfterADash) {
    NameCounters counters;
    expectSequence(UniqueNameStyle::Dash,
                   {{L"Part", L"", L"Part"}, {L"part", L"", L"part-1"}, {L"Part", L"", L"Part-2"}}, counters);
}

TEST(MakeUniqueNameTest, EmptyNameFallsBackAndCountsTheFallback) {
    NameCounters counters;
    // In the second row "Nut" is ignored because a name is given; "bolt" then meets the count that
    // the fallback "Bolt" began.
    expectSequence(UniqueNameStyle::Parentheses,
                   {{L"", L"Bolt", L"Bolt"}, {L"bolt", L"Nut", L"bolt(1)"}, {L"", L"\\X\\C4", L"\u00C4"}}, counters);
    EXPECT_EQ(counters.at(L"BOLT"), 2u);
}

TEST(MakeUniqueNameTest, NothingLeftGivesEmptyAndCountsNothing) {
    NameCounters counters;
    // The fallback is chosen before blanks are stripped, so the blank name in the third row does
    // not turn into "Bolt".
    expectSequence(UniqueNameStyle::Parentheses,
                   {{L"   ", L"", L""}, {L"", L"", L""}, {L"\t\n ", L"Bolt", L""}, {L"", L" \t", L""}}, counters);
    EXPECT_TRUE(counters.empty());
}

TEST(MakeUniqueNameTest, LeadingBlanksGoTrailingBlanksStay) {
    NameCounters counters;
    // A trailing blank is part of the key: "Part " starts a count of its own, and "\tpart " is its
    // first repeat.
    expectSequence(UniqueNameStyle::Parentheses,
                   {{L"  Part", L"", L"Part"},
                    {L"Part", L"", L"Part(1)"},
                    {L"Part ", L"", L"Part "},
                    {L"\tpart ", L"", L"part (1)"}},
                   counters);
}

TEST(MakeUniqueNameTest, DecodesBeforeCountingAndFoldsCaseBeyondAscii) {
    NameCounters counters;
    // All four rows share one key, yet each result keeps its own case. This needs a locale whose
    // case mapping goes beyond ASCII.
    expectSequence(UniqueNameStyle::Dash,
                   {{L"\\X\\E9tage", L"", L"\u00E9tage"},
                    {L"\u00C9TAGE", L"", L"\u00C9TAGE-1"},
                    {L"\\X2\\00C9\\X0\\tage", L"", L"\u00C9tage-2"},
                    {L"\u00E9tage", L"", L"\u00E9tage-3"}},
                   counters);
}

TEST(MakeUniqueNameTest, KindsOfNamesKeepSeparateCounters) {
    NameCounters blocks;
    NameCounters references;
    EXPECT_EQ(makeUniqueName(L"Part", L"", blocks, UniqueNameStyle::Parentheses), L"Part");
    EXPECT_EQ(makeUniqueName(L"Part", L"", references, UniqueNameStyle::Dash), L"Part");
    EXPECT_EQ(makeUniqueName(L"Part", L"", references, UniqueNameStyle::Dash), L"Part-1");
    EXPECT_EQ(makeUniqueName(L"Part", L"", blocks, UniqueNameStyle::Parentheses), L"Part(1)");
}

TEST(MakeUniqueNameTest, UnknownStyleStillMakesNamesUnique) {
    NameCounters counters;
    // Only Dash is tested for, so any other value gets parentheses.
    const auto unknown = static_cast<UniqueNameStyle>(7);
    EXPECT_EQ(makeUniqueName(L"Part", L"", counters, unknown), L"Part");
    EXPECT_EQ(makeUniqueName(L"Part", L"", counters, unknown), L"Part(1)");
}

}  // namespace
}  // namespace zqk
