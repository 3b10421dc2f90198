/*
 * Checks the stat parser against made-up texts, and the other functions against the machine the
 * test runs on. Each Stat row carries a text and the expected answer, and statLine builds the
 * lines that need all their fields. The process and boot stamp tests need a readable /proc.
 */
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "os/paths.h"
#include "os/process.h"

namespace {

struct Stat {
    const char* name;
    std::string text;
    bool valid;
    char state;
    std::uint64_t start;
};

// gtest finds this by argument-dependent lookup and shows the row's name in its messages.
void PrintTo(const Stat& s, std::ostream* os) { *os << s.name; }

std::string statLine(const std::string& comm, char state, const std::string& start) {
    std::string line = "77 (" + comm + ") " + state;
    // Fields 4 to 21 hold their own number, so a parser that is off by one field would take 21 or
    // 5 for the start time and fail the comparison.
    for (int field = 4; field <= 21; ++field) line += " " + std::to_string(field);
    return line + " " + start + " 5 6\n";
}

class ProcessStat : public ::testing::TestWithParam<Stat> {};

TEST_P(ProcessStat, FindsStateAndStartAfterTheLastParenthesis) {
    const auto status = os::parseProcessStat(GetParam().text);
    ASSERT_EQ(status.has_value(), GetParam().valid);
    if (status) {
        EXPECT_EQ(status->state, GetParam().state);
        EXPECT_EQ(status->startTicks, GetParam().start);
    }
}

// In the last row offset 6 is the blank after ')', so the text becomes "77 (x)RRR 4 ..." and the
// state field has three letters.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProcessStat,
    ::testing::Values(Stat{"plain", statLine("bash", 'S', "12345"), true, 'S', 12345},
                      Stat{"blanksAndParentheses", statLine("a) (b c) d", 'Z', "9"), true, 'Z', 9},
                      Stat{"empty", "", false, 0, 0}, Stat{"noParenthesis", "77 bash S 1 2 3", false, 0, 0},
                      Stat{"cutShort", "77 (bash) S 1 2 3", false, 0, 0},
                      Stat{"startNotANumber", statLine("x", 'R', "12a"), false, 0, 0},
                      Stat{"stateTooLong", statLine("x", 'R', "1").replace(6, 1, "RR"), false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Process, OwnProcessIsRunningAndAbsentOnesAreNot) {
    const auto own = os::processStatus(os::currentProcessId());
    ASSERT_TRUE(own.has_value());
    EXPECT_TRUE(os::isRunning(*own));
    EXPECT_GT(own->startTicks, 0u);
    EXPECT_FALSE(os::processStatus(0).has_value());
    EXPECT_FALSE(os::isRunning(os::ProcessStatus{'Z', 1}));
    EXPECT_FALSE(os::isRunning(os::ProcessStatus{'X', 1}));
}

TEST(Paths, TempFolderFollowsTmpdir) {
    ::setenv("TMPDIR", "/var/tmp///", 1);
    EXPECT_EQ(os::tempFolder(), "/var/tmp");
    ::setenv("TMPDIR", "", 1);
    EXPECT_EQ(os::tempFolder(), "/tmp");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(os::tempFolder(), "/tmp");
}

TEST(Paths, BootStampIsTheBootId) {
    const std::string stamp = os::bootStamp();
    // A UUID in text form has 36 characters, so a blank left at the end would show here.
    EXPECT_EQ(stamp.size(), 36u);
    EXPECT_EQ(stamp, os::bootStamp());
}

}  // namespace
