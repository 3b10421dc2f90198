// `zqk-parent import --save` and `zqk-parent export` through the real worker, on both
// interfaces: a saved stream sent in another call writes the file that one call's import and
// export write; progress, the worker's messages and the exit status; envelope files that send
// nothing; a target in a missing folder; Ctrl-C during an export. No call leaves a geometry
// buffer or a temporary file behind.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text_lines.h"

#include "cli_runner.h"
#include "import_e2e_support.h"
#include "ostrel/model/model_io.h"
#include "zqk_api/exc/block_geometry.h"

namespace fs = std::filesystem;

namespace {

using namespace importe2e;

// Longest wait for a call to end or for a piece of output to appear. It has to stay above the
// delays that heldExport scripts, which reach 20 seconds for one held call.
constexpr std::chrono::milliseconds kCallTime{90000};

// What is kept of a finished call: its exit status, what the tool printed, and the worker's log,
// read from the call's folder once the wait is over.
struct CliRun {
    std::optional<parent::ExitStatus> status;
    std::string output;
    std::string log;
};

// The geometry buffers the worker's level-5 log names, sent or received.
std::set<std::string> buffersNamedIn(const std::string& log) {
    std::set<std::string> names;
    const std::string key = "\"buffer\":\"";
    // The search resumes behind the key just found, so the loop moves forward and ends. A log
    // entry "buffer":"g7" yields g7. Without a closing quote the count becomes huge and substr
    // stops at the end of the log.
    for (std::size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + key.size())) {
        const std::size_t start = at + key.size();
        names.insert(log.substr(start, log.find('"', start) - start));
    }
    // An empty buffer field names nothing to look up, so it is dropped before bufferExists is
    // asked.
    names.erase("");
    return names;
}

// Temporary files of a writer start with a dot.
void expectNoTemporaryFiles(const fs::path& folder) {
    // The walk goes into subfolders and looks at folder names as well as file names, so a test
    // folder whose name starts with a dot would fail here too.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path() << " was left behind";
}

using texttest::linesOf;
using texttest::writeLines;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The parameter is the interface number, 0 or 1. It goes onto the command line as text and into
// heldExport, which picks the call to delay by it.
class RoundTripCli : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ostrel::model::GeneratorOptions options;
        options.kind = LineKind::Tesk;
        options.parts = 4;
        options.depth = 3;
        m_model = writeModel(folder / "model", options);
    }

    std::string interfaceNumber() const { return std::to_string(GetParam()); }
    fs::path callFolder(const std::string& name) const { return folder / name; }

    // The worker options stand before the commands. The log level matters to the checks: if the
    // log named no buffers, the loop in call would have nothing to look up and would pass without
    // testing anything.
    std::vector<std::string> arguments(std::vector<std::string> commands) const {
        std::vector<std::string> words = {"--worker", ZQK_OST, "--log-level", "5"};
        words.insert(words.end(), commands.begin(), commands.end());
        return words;
    }

    // One call of zqk-parent in a folder of its own; whatever buffers its worker named are gone after it.
    CliRun call(const std::string& name, std::vector<std::string> commands) {
        // save has already made this folder by way of its saved subfolder; create_directories
        // accepts a folder that exists.
        fs::create_directories(callFolder(name));
        clitest::CliProcess cli(callFolder(name), arguments(std::move(commands)));
        CliRun run;
        // The wait comes before the output and the log are read. Read earlier, they could lack the
        // last lines, and a buffer still in use would count as left behind.
        run.status = cli.finish(kCallTime);
        run.output = cli.output();
        run.log = mp::testing::readFile(callFolder(name) / "zqk_ost.log");
        // EXPECT and not ASSERT, here and in save: ASSERT returns without a value and does not
        // compile in a function that returns one.
        for (const std::string& buffer : buffersNamedIn(run.log))
            EXPECT_FALSE(zqk::ExcBlockGeometry::bufferExists(mp::utf8ToWide(buffer))) << buffer << " left by " << name;
        expectNoTemporaryFiles(callFolder(name));
        return run;
    }

    // The stream goes into a subfolder of its own, apart from the worker's log, so a test can list
    // or copy the stream and its geometry files as a unit.
    fs::path save(const std::string& name) {
        const fs::path file = callFolder(name) / "saved" / "model.envelopes";
        fs::create_directories(file.parent_path());
        const CliRun run = call(
            name, {"import", m_model.string(), "--interface", interfaceNumber(), "--save", file.string()});
        EXPECT_TRUE(clitest::exitedWith(run.status, 0)) << run.output;
        EXPECT_TRUE(has(run.output, "saved ")) << run.output;
        return file;
    }

    CliRun exportObjects(const std::string& name, const fs::path& target, const fs::path& objects) {
        return call(name, {"export", "--interface", interfaceNumber(), target.string(), "--objects", objects.string()});
    }

    clitest::TestFolder folder{"zqk-roundtrip-cli"};
    fs::path m_model;
};

TEST_P(RoundTripCli, ASavedStreamSentInAnotherCallWritesWhatOneCallWrites) {
    const fs::path saved = save("import");
    const fs::path apart = callFolder("export") / "model.xqrm";
    const CliRun exported = exportObjects("export", apart, saved);
    const fs::path together = callFolder("both") / "model.xqrm";
    const CliRun both = call("both", {"import", m_model.string(), "--interface", interfaceNumber(), "export",
                                      together.string(), "--interface", interfaceNumber()});

    // Exit status 0 alone does not show that an export ran, so the worker's log must name the
    // command as well.
    for (const CliRun* run : {&exported, &both}) {
        EXPECT_TRUE(clitest::exitedWith(run->status, 0)) << run->output;
        EXPECT_TRUE(has(run->output, "EXPORT: code 1 (success), finished")) << run->output;
        EXPECT_TRUE(has(run->log, "Received command: EXPORT")) << run->output;
    }
    // The stream's objects, its stage ends left out and one closing end sent.
    std::size_t lines = 0, stageEnds = 0;
    // Starts with the stream file itself; the loop adds one name for each geometry object it
    // meets.
    std::set<std::string> expectedNames = {"model.envelopes"};
    for (const std::string& line : linesOf(saved)) {
        ++lines;
        stageEnds += has(line, "\"class\":\"ExcStageFinished\"");
        if (has(line, "\"class\":\"ExcBlockGeometry\""))
            expectedNames.insert("model.envelopes." + std::to_string(lines) + ".kgeo");
    }
    // Without a stage end in the stream, the count below would not show that stage ends are left
    // out. The next check does the same for the geometry files.
    ASSERT_GT(stageEnds, 0u);
    ASSERT_GT(expectedNames.size(), 1u) << "the model's parts carry geometry";
    // For a stream of 20 lines with 3 stage ends, 17 objects remain and the closing end makes 18.
    const std::string sent = std::to_string(lines - stageEnds + 1);
    EXPECT_TRUE(has(exported.output, "): " + sent + " objects\n")) << exported.output;
    EXPECT_TRUE(has(exported.output, "sent " + sent + " of " + sent + " objects\n")) << exported.output;
    EXPECT_TRUE(has(both.output, "sent " + sent + " of " + sent + " objects\n")) << both.output;

    ASSERT_TRUE(fs::exists(apart) && fs::exists(together));
    EXPECT_EQ(mp::testing::readFile(apart), mp::testing::readFile(together));
    // Two files without parts would also be equal, so one of them is read back to show that it
    // holds a model.
    EXPECT_FALSE(ostrel::model::readModelFile(apart).parts.empty());

    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(saved.parent_path()))
        names.insert(entry.path().filename().string());
    // Comparing whole sets catches a missing geometry file as well as a stray one.
    EXPECT_EQ(names, expectedNames);
}

TEST_P(RoundTripCli, TheWorkersMessagesAreShown) {
    const fs::path saved = save("import");
    // A second product structure: the worker ignores it and says so.
    std::vector<std::string> lines = linesOf(saved);
    // The copy goes right behind the original, at i + 1. The break is needed: the next round would
    // find the copy, insert another one and never reach the end.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (has(lines[i], "\"class\":\"ExcProductStructure\"")) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, lines[i]);
            break;
        }
    }
    // Only the stream file is rewritten. The geometry files keep their names although the lines
    // behind the insertion have moved down by one.
    writeLines(saved, lines);
    const CliRun run = exportObjects("export", callFolder("export") / "model.xqrm", saved);
    EXPECT_TRUE(clitest::exitedWith(run.status, 0)) << run.output;
    EXPECT_TRUE(has(run.output, "second product structure was ignored")) << run.output;
    // The progress lines come before what the worker said.
    EXPECT_LT(run.output.find("\nsent "), run.output.find("second product structure was ignored")) << run.output;
}

// One way to spoil a saved stream. The damage receives the path of the stream file and may change
// its neighbours; the shown text must follow that path directly in the output.
struct BadFileCase {
    const char* what;
    std::function<void(const fs::path& saved)> damage;
    std::string shown;
};

TEST_P(RoundTripCli, AnEnvelopeFileThatCannotBeReadWholeSendsNothing) {
    const fs::path saved = save("import");
    // Counted from one, as in the file names and messages. Zero means no geometry line was found
    // yet and keeps the search going.
    std::size_t geometryLine = 0;
    const std::vector<std::string> lines = linesOf(saved);
    for (std::size_t i = 0; i < lines.size() && !geometryLine; ++i)
        if (has(lines[i], "\"class\":\"ExcBlockGeometry\"")) geometryLine = i + 1;
    ASSERT_GT(geometryLine, 0u);
    const std::string geometryFile = "model.envelopes." + std::to_string(geometryLine) + ".kgeo";
    const std::string at = ", line " + std::to_string(geometryLine) + ": ";
    // The first two cases hit the same geometry file: one removes it, the other cuts it to 3
    // bytes, so that it exists but is reported as damaged and not as missing.
    const BadFileCase cases[] = {
        {"missing geometry file", [&](const fs::path& file) { fs::remove(file.parent_path() / geometryFile); },
         at + "the geometry file '" + geometryFile + "' is missing; nothing sent"},
        {"damaged geometry file", [&](const fs::path& file) { fs::resize_file(file.parent_path() / geometryFile, 3); },
         at + "the geometry file '" + geometryFile + "' is damaged"},
        {"a line that is no envelope",
         [](const fs::path& file) {
             std::vector<std::string> changed = linesOf(file);
             changed[1] = "{\"class\": \"ExcProgress\"}";
             writeLines(file, changed);
         },
         ", line 2: the line is no envelope"},
    };
    int index = 0;
    // Each case spoils its own copy of the saved folder, so damage from one case cannot hide or
    // cause the message of the next.
    for (const BadFileCase& c : cases) {
        const std::string name = "bad" + std::to_string(index++);
        const fs::path copy = callFolder(name) / "saved";
        fs::create_directories(copy);
        // Copying a folder into an existing one copies its contents, so the stream and its
        // geometry files land directly in the new folder.
        fs::copy(saved.parent_path(), copy, fs::copy_options::recursive);
        c.damage(copy / saved.filename());
        const CliRun run = exportObjects(name, callFolder(name) / "model.xqrm", copy / saved.filename());
        EXPECT_TRUE(clitest::exitedWith(run.status, 1)) << c.what << "\n" << run.output;
        EXPECT_TRUE(has(run.output, (copy / saved.filename()).string() + c.shown)) << c.what << "\n" << run.output;
        // The log shows that the refusal came before the command was sent, not as an answer from
        // the worker.
        EXPECT_FALSE(has(run.log, "Received command: EXPORT")) << c.what;
        EXPECT_FALSE(fs::exists(callFolder(name) / "model.xqrm")) << c.what;
    }
}

TEST_P(RoundTripCli, ATargetInAMissingFolderEndsWithTheWorkersCodeThree) {
    const fs::path target = folder / "no such folder" / "model.xqrm";
    const CliRun run = call("both", {"import", m_model.string(), "--interface", interfaceNumber(), "export",
                                     "--interface", interfaceNumber(), target.string()});
    // Worker codes and exit statuses are separate scales. The import's code 1 means success, while
    // exit status 1 is how the tool reports that the export ended with code 3.
    EXPECT_TRUE(clitest::exitedWith(run.status, 1)) << run.output;
    EXPECT_TRUE(has(run.output, "IMPORT: code 1 (success)")) << run.output;
    EXPECT_TRUE(has(run.output, "EXPORT: code 3 (error), finished, message: ")) << run.output;
    // The export must not create the missing folder on its own.
    EXPECT_FALSE(fs::exists(target.parent_path()));
}

// The worker holds the export long enough for Ctrl-C to come while it runs: before it reads
// the in queue (interface 0 gives the format record to the engine's policy first) or while
// the engine writes (interface 1).
ostrel::model::ScriptFile heldExport(int interfaceNumber) {
    ostrel::model::ScriptCall held;
    held.call = interfaceNumber == 0 ? "QOBOstPolicy::SetOptions" : "QOBIConverter::Convert";
    held.delayMs = interfaceNumber == 0 ? 6000 : 20000;
    ostrel::model::ScriptFile file;
    file.script.calls = {held};
    return file;
}

// Ctrl-C has to come in the middle of the run, and call returns only after the wait, so this test
// drives CliProcess itself and repeats the checks for buffers and dot files.
TEST_P(RoundTripCli, CtrlCDuringAnExportEndsWithCodeFourAndAnEmptyInQueue) {
    // The script's path travels in an environment variable, which has to be set before the process
    // is started, because a child gets its environment at its start.
    const fs::path script = folder / "held.ostrel";
    { std::ofstream(script, std::ios::binary) << ostrel::model::writeScriptFile(heldExport(GetParam())); }
    ::setenv("OSTREL_STANDIN_EXPORT_SCRIPT", script.c_str(), 1);
    const fs::path target = callFolder("both") / "model.xqrm";
    fs::create_directories(callFolder("both"));
    // Supplies the format record that the hold on interface 0 depends on: there heldExport delays
    // the call that takes the options.
    const fs::path options = folder / "xqrm.json";
    {
        std::ofstream(options, std::ios::binary)
            << R"({"records": [{"number": 24, "class": "exp::OptionsXQRM", "data": {"version": 0}}]})";
    }
    clitest::CliProcess cli(callFolder("both"), arguments({"import", m_model.string(), "--interface", interfaceNumber(),
                                                           "export", "--interface", interfaceNumber(), "--options",
                                                           options.string(), target.string()}));
    // The result is stored so that the variable can be removed before the ASSERT. A failing ASSERT
    // returns at once and would leave the script set for later tests in this process.
    const bool exporting = cli.waitForOutput("\nEXPORT ", kCallTime);
    ::unsetenv("OSTREL_STANDIN_EXPORT_SCRIPT");
    ASSERT_TRUE(exporting) << cli.output();
    // Once a sent line is printed, objects are on their way to the worker, so the interruption
    // meets a running export.
    ASSERT_TRUE(cli.waitForOutput("\nsent ", kCallTime)) << cli.output();
    cli.pressCtrlC();
    const auto status = cli.finish(kCallTime);
    const std::string output = cli.output();
    EXPECT_TRUE(clitest::exitedWith(status, 1)) << output;
    EXPECT_TRUE(has(output, "interruption requested\n")) << output;
    EXPECT_TRUE(has(output, "EXPORT: code 4 (interrupted), not finished, message: Interrupted")) << output;
    // On interface 0 the hold lies before the worker reads the in queue, so objects are still
    // there to be taken back. On interface 1 the engine is already writing, so the line is not
    // asked for.
    if (GetParam() == 0) {
        EXPECT_TRUE(has(output, " objects taken back from the in queue\n")) << output;
    }
    EXPECT_FALSE(fs::exists(target));
    const std::string log = mp::testing::readFile(callFolder("both") / "zqk_ost.log");
    EXPECT_TRUE(has(log, "Command interrupted"));
    for (const std::string& buffer : buffersNamedIn(log))
        EXPECT_FALSE(zqk::ExcBlockGeometry::bufferExists(mp::utf8ToWide(buffer))) << buffer;
    expectNoTemporaryFiles(folder);
}

// The generator puts words in place of the numbers in test names: interface 1 gives names ending
// in /Connect.
INSTANTIATE_TEST_SUITE_P(Interfaces, RoundTripCli, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Quarn" : "Connect"; });

}  // namespace
