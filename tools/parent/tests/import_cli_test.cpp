// `zqk-parent import` against the worker with the probe converters: the result and exit
// status, a Ctrl-C at the terminal that reaches the worker only as the interruption flag,
// and options files that cannot be read.
#include <chrono>
#include <fstream>

#include <gtest/gtest.h>

#include "cli_runner.h"

namespace {

// Limit handed to every wait below. It holds for one wait, not for a whole test, so the Ctrl-C
// test can spend it twice.
constexpr std::chrono::milliseconds kWait{30000};

// The global options stand before the word import. Whatever is in `extra` goes behind the path, so
// --options is given to the subcommand.
std::vector<std::string> importArguments(const std::string& path, std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"--worker", ZQK_OST_PROBE, "--log-level", "5", "import", path};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

TEST(ImportCli, CtrlCInterruptsTheImportAndTheWorkerEndsCleanly) {
    const clitest::TestFolder folder("zqk-parent-cli");
    clitest::CliProcess cli(folder, importArguments("long.twait"));
    // The key press must wait for this line: sent earlier, it could arrive before the import has
    // begun, and the checks below would test something else.
    ASSERT_TRUE(cli.waitForOutput("IMPORT long.twait", kWait)) << cli.output();
    cli.pressCtrlC();
    const auto status = cli.finish(kWait);
    const std::string output = cli.output();
    // Code 4 counts as a failed command; a worker killed by the signal would have left no result.
    EXPECT_TRUE(clitest::exitedWith(status, 1)) << output;
    EXPECT_NE(output.find("interruption requested\n"), std::string::npos) << output;
    EXPECT_NE(output.find("IMPORT: code 4 (interrupted), not finished, message: Interrupted"), std::string::npos)
        << output;
    EXPECT_EQ(output.find("did not end cleanly"), std::string::npos) << output;
    // The worker's own log confirms from the other side that the interruption reached it.
    EXPECT_NE(mp::testing::readFile(folder / "zqk_ost.log").find("Command interrupted"), std::string::npos);
}

struct CliCase {
    // Becomes the suffix of the test name, so it must be unique and made of letters and digits.
    const char* name;
    std::string path;
    std::string optionsText;  // empty: no --options
    // Result codes 1 and 2 both exit with 0; code 3 and options that cannot be used exit with 1.
    int exitCode;
    // A part of the output, looked up with find, so the start of a line is enough.
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of CliCase.
void PrintTo(const CliCase& c, std::ostream* out) { *out << c.name; }

class ImportCliOutcomes : public ::testing::TestWithParam<CliCase> {};

TEST_P(ImportCliOutcomes, ShowTheResultAndExitAsTheOtherCommands) {
    const CliCase& c = GetParam();
    const clitest::TestFolder folder("zqk-parent-cli");
    std::vector<std::string> extra;
    if (!c.optionsText.empty()) {
        // The stream is a temporary that dies with this statement, so the file is flushed and
        // closed before the CLI starts.
        std::ofstream(folder / "options.json", std::ios::binary) << c.optionsText;
        extra = {"--options", (folder / "options.json").string()};
    }
    clitest::CliProcess cli(folder, importArguments(c.path, extra));
    const auto status = cli.finish(kWait);
    EXPECT_TRUE(clitest::exitedWith(status, c.exitCode)) << cli.output();
    EXPECT_NE(cli.output().find(c.expected), std::string::npos) << cli.output();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportCliOutcomes,
    ::testing::Values(CliCase{"Success", "model.tok", "", 0, "IMPORT: code 1 (success), finished"},
                      CliCase{"ConverterMessage", "model.tmsg", "", 0,
                              "IMPORT: code 2 (success with a converter message)"},
                      CliCase{"ConverterFailure", "broken.tthrow", "", 1,
                              "IMPORT: code 3 (error), finished, message: Datei besch\xc3\xa4"
                              "digt: \xe2\x9c\x93 \xe6\xbc\xa2"},
                      CliCase{"NoConverter", "model.unknown", "", 1, "message: Unsupported file type."},
                      CliCase{"OptionsFileWithWishes", "model.tok", R"({"multiProcess": true, "miscData": true})", 0,
                              "IMPORT: code 1 (success)"},
                      CliCase{"OptionsFileThatIsNoJson", "model.tok", "multiProcess", 1, "holds no import options"},
                      CliCase{"OptionsFileWithAWrongWish", "model.tok", R"({"multiProcess": "yes"})", 1,
                              "member 'multiProcess' of the options must be a boolean"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
