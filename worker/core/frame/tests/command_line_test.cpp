// The command line's parser alone: what it gives for each kind of command line, without
// ending the process.
#include "core/frame/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

// The name comes back in the help text and the version number in the version text, which the tests
// below look for.
const mp::ProgramDescription kProgram{L"Worker", L"Test worker", L"3.2.1"};

// Gives the exit that a parse ended with. ASSERT cannot be used in a function that returns a
// value, so a wrong outcome is recorded as a failure and a default exit is returned, where
// std::get would throw.
mp::CommandLineExit exitOf(const std::vector<std::string>& args) {
    auto outcome = mp::parseCommandLine(args, kProgram);
    EXPECT_TRUE(std::holds_alternative<mp::CommandLineExit>(outcome));
    return std::holds_alternative<mp::CommandLineExit>(outcome) ? std::get<mp::CommandLineExit>(outcome)
                                                                : mp::CommandLineExit{};
}

TEST(CommandLine, GivesThePidAndTheTaskId) {
    // Short and long flags in either order must give the same result, and "-x" after "--" must not
    // be rejected as an unknown flag.
    for (const auto& args :
         {std::vector<std::string>{"w", "-p=812", "-t=7"}, std::vector<std::string>{"w", "--task=7", "--pid=812"},
          std::vector<std::string>{"w", "-p=812", "-t=7", "--", "-x=ignored"}}) {
        auto outcome = mp::parseCommandLine(args, kProgram);
        ASSERT_TRUE(std::holds_alternative<mp::CommandLineArguments>(outcome)) << args[1];
        EXPECT_EQ(std::get<mp::CommandLineArguments>(outcome).parentPid, 812u);
        EXPECT_EQ(std::get<mp::CommandLineArguments>(outcome).taskId, L"7");
    }
}

TEST(CommandLine, HelpAndVersionEndWithZeroAndTheirText) {
    const mp::CommandLineExit help = exitOf({"w", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("USAGE: "), std::string::npos);
    EXPECT_NE(help.output.find("Application name: Worker"), std::string::npos);
    EXPECT_EQ(help.logLine, "");
    const mp::CommandLineExit version = exitOf({"w", "--version"});
    EXPECT_EQ(version.status, 0);
    // The version text starts with the program name from the command line, "w", and not with the
    // description's name, "Worker".
    EXPECT_EQ(version.output, "\nw  version: 3.2.1\n\n");
    EXPECT_EQ(version.logLine, "");
}

TEST(CommandLine, AnArgumentErrorEndsWithOneAndItsLogLine) {
    const mp::CommandLineExit error = exitOf({"w", "-p=812", "-t=a/b"});
    EXPECT_EQ(error.status, 1);
    // A match at position 0 means that the output begins with this text; what follows it is left
    // open.
    EXPECT_EQ(error.output.rfind("PARSE ERROR: Argument: -t (--task)\n", 0), 0u) << error.output;
    EXPECT_EQ(
        error.logLine,
        "error: Task ID must not be empty nor hold a path separator, \"..\" or NUL for arg Argument: -t (--task)");
    EXPECT_EQ(exitOf({}).status, 1);  // not even a program name
}

// TCLAP remembers "--" process-wide; a parse after one that held it must still read its flags.
TEST(CommandLine, IgnoringTheRestInOneParseLeavesTheNextAlone) {
    ASSERT_TRUE(std::holds_alternative<mp::CommandLineArguments>(
        mp::parseCommandLine({"w", "-p=1", "-t=x", "--", "rest"}, kProgram)));
    auto next = mp::parseCommandLine({"w", "-p=2", "-t=y"}, kProgram);
    ASSERT_TRUE(std::holds_alternative<mp::CommandLineArguments>(next));
    EXPECT_EQ(std::get<mp::CommandLineArguments>(next).parentPid, 2u);
    // Both required flags stand after "--" here, so the parser finds neither and ends with an
    // argument error.
    EXPECT_EQ(exitOf({"w", "--", "-p=2", "-t=y"}).status, 1);  // the flags after "--" do not count
}

}  // namespace
