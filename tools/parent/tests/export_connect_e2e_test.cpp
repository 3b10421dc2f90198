// The older-API exporters through the real worker and the parent's export run: what INFO of
// interface 1 lists, and how an EXPORT ends on bad input without leaving the parent blocked,
// a geometry buffer behind, or anything in the in queue for the next command.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_support.h"
#include "export_e2e_support.h"
#include "ostrel/model/model_io.h"
#include "parent/export_stream.h"
#include "parent/worker_client.h"
#include "tesk/test_builder.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/format_lists.h"

namespace {

// Upper limit for a command and for the worker's exit. It has to stay above the 20000 ms for which
// one scripted case holds the conversion.
constexpr std::chrono::milliseconds kCommandWait{30000};
constexpr const char* kExportScriptSetting = "OSTREL_STANDIN_EXPORT_SCRIPT";
using parent::ExportStreamBuilder;

// Gives each test a worker process of its own, with a parent session and client connected to it.
// The tests send a stream through exportStream or the client, then use ping to learn whether the
// worker can take another command.
class ConnectExport : public ::testing::Test {
protected:
    // A script steers the worker's engine writer through the file its environment names.
    void start(const char* parasolidMode = nullptr, const std::optional<ostrel::model::Script>& engineScript = {}) {
        m_folder = e2e::testFolder();
        parent::SessionOptions options = e2e::sessionOptions(m_folder, "export", "5");
        options.workerProgram = ZQK_OST;
        // Both branches write the entry, so the argument of start alone decides what the session
        // options say about this mode.
        if (parasolidMode) options.process.environment["ZQK_PARASOLID_MODE"] = std::string(parasolidMode);
        else options.process.environment["ZQK_PARASOLID_MODE"] = std::nullopt;
        options.process.environment[kExportScriptSetting] = std::nullopt;
        if (engineScript) {
            const std::filesystem::path file = m_folder / "engine.ostrel-script";
            ostrel::model::ScriptFile script;
            script.script = *engineScript;
            // The temporary stream is destroyed at the end of this statement, which closes the
            // file. The script is thus complete on disk before the worker is started.
            std::ofstream(file, std::ios::binary) << ostrel::model::writeScriptFile(script);
            options.process.environment[kExportScriptSetting] = file.string();
        }
        // The environment entries must be in options by now, since the session is built from it.
        m_session = std::make_unique<parent::ParentSession>(options);
        m_session->start();
        // A failed handshake leaves start before the client is made, so m_client is set only for a
        // session that answered.
        ASSERT_TRUE(m_session->handshake());
        m_client = std::make_unique<parent::WorkerClient>(*m_session);
    }
    // A fatal failure inside start makes GoogleTest skip the test body, so no body runs without a
    // client.
    void SetUp() override { start(); }

    std::wstring target(const std::string& name) const { return (m_folder / name).wstring(); }
    zqk::Command exportTo(const std::wstring& path) const { return parent::exportCommand(1, path, false); }

    parent::ExportOutcome exportStream(const std::wstring& path, const parent::ExportStream& stream) {
        parent::ExportRunOptions options;
        options.timeout = kCommandWait;
        return m_client->runExport(exportTo(path), stream, options);
    }

    // The worker has released the last command's exporter once it answers the next command.
    void expectWorkerStillServes() {
        const zqk::Result pong = m_client->ping();
        EXPECT_EQ(pong.code, 1) << "the in queue held what the next command would read";
    }

    std::string closeAndReadLog() {
        // The session is closed first so that the worker can end, and the log is read only after
        // the wait for its exit. No command can be run afterwards until start is called again.
        m_session->close();
        m_session->waitForExit(kCommandWait);
        return e2e::readLog(m_folder);
    }

    // Declared first, so it is constructed before the other members and destroyed after them. The
    // client likewise goes before the session it was made from.
    tesk::testing::ModellerScope modeller;  // the stream builder makes its bodies here
    std::filesystem::path m_folder;
    std::unique_ptr<parent::ParentSession> m_session;
    std::unique_ptr<parent::WorkerClient> m_client;
};

// Keeps the order of the answer, so the comparisons below check the order of the formats as well
// as their names.
std::vector<std::wstring> exportFormatNames(const zqk::Result& result) {
    std::vector<std::wstring> names;
    for (const auto& format : parent::readInfo(result).exportFormats) names.push_back(format->name());
    return names;
}

// Compares two sources: the list in the INFO answer and the log. IGES and STEP are logged as OK
// and yet missing from the list, while Parasolid is missing from it and logged as not available.
// The log is read after the session is closed, so the second half needs a fresh worker.
TEST_F(ConnectExport, InfoListsAllButIgesAndStepAndParasolidOnlyInItsKernelMode) {
    const zqk::Result result = m_client->run(parent::infoCommand(1), kCommandWait);
    ASSERT_EQ(result.code, 1);
    EXPECT_EQ(exportFormatNames(result),
              (std::vector<std::wstring>{L"TESK", L"VELKOR V4", L"VELKOR V5", L"VDA-FS", L"XQRM", L"3D PDF"}));
    const std::string log = closeAndReadLog();
    for (const char* line :
         {"TESK exporter (Connect) OK", "VELKOR V4 exporter (Connect) OK", "VELKOR V5 exporter (Connect) OK",
          "IGES exporter (Connect) OK", "Parasolid exporter (Connect) NOT AVAILABLE", "STEP exporter (Connect) OK",
          "VDA-FS exporter (Connect) OK", "XQRM exporter (Connect) OK", "3D PDF exporter (Connect) OK"})
        EXPECT_NE(log.find(line), std::string::npos) << line;

    // Starts a second worker with the mode set to "1"; Parasolid then appears between VELKOR V5
    // and VDA-FS, and the other names keep their order.
    start("1");
    const zqk::Result kernelMode = m_client->run(parent::infoCommand(1), kCommandWait);
    EXPECT_EQ(exportFormatNames(kernelMode), (std::vector<std::wstring>{L"TESK", L"VELKOR V4", L"VELKOR V5",
                                                                        L"Parasolid", L"VDA-FS", L"XQRM", L"3D PDF"}));
}

// One way to spoil a stream. The function gets a builder that already holds root, sub and part,
// and may extend it or ignore it; messagePart must occur in the result's message.
struct BadStream {
    const char* what;
    std::function<parent::ExportStream(ExportStreamBuilder&)> stream;
    std::string messagePart;
};

class BadInput : public ConnectExport, public ::testing::WithParamInterface<BadStream> {};

TEST_P(BadInput, EndsWithCodeThreeAndLeavesAnEarlierFileAsItWas) {
    // The target exists before the export, so the test can tell an untouched file from one that
    // was replaced, emptied or removed.
    const std::wstring path = target("earlier.vda");
    { std::ofstream(std::filesystem::path(path)) << "earlier\n"; }
    ExportStreamBuilder builder(L"product");
    const auto sub = builder.addAssembly(L"sub");
    builder.addReference(ExportStreamBuilder::kRoot, sub);
    builder.addReference(sub, builder.addPart(L"part"));
    // The case builds its stream here, after the common structure is in place; the cyclic case
    // depends on the ids given out above.
    const parent::ExportOutcome outcome = exportStream(path, GetParam().stream(builder));
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 3);
    EXPECT_NE(mp::wideToAnsi(outcome.result->message).find(GetParam().messagePart), std::string::npos)
        << mp::wideToAnsi(outcome.result->message);
    EXPECT_EQ(mp::testing::readFile(std::filesystem::path(path)), "earlier\n");
    expectWorkerStillServes();
}

// The cases fail at different points: no structure at all, an envelope that cannot be turned into
// an object, and a structure that can be read but contains itself. Code 3 is expected for the
// three of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        BadStream{"stage end first",
                  [](ExportStreamBuilder&) {
                      // The builder is ignored: the stream consists of the stage end alone, so the
                      // worker reaches the end without having received a structure.
                      return parent::ExportStream{parent::item(std::make_shared<zqk::ExcStageFinished>(1))};
                  },
                  "No data provided for export"},
        BadStream{"unreadable envelope",
                  [](ExportStreamBuilder& builder) {
                      parent::ExportStream stream = builder.stream();
                      // The null object makes this item plain envelope text. It names a class but
                      // has no "data" member, which is what the expected message complains about.
                      // Inserted at index 1, it follows a valid first item.
                      stream.insert(stream.begin() + 1, parent::StreamItem{nullptr, L"{\"class\": \"NoSuchRecord\"}"});
                      return stream;
                  },
                  "an exchange object envelope needs a member 'data'"},
        BadStream{"cyclic structure",
                  [](ExportStreamBuilder& builder) {
                      // "sub" (id 1) places "part" (id 2); a reference back from the root's child to itself.
                      builder.addReference(1, 1);
                      // The stream is taken after the extra reference was added, so the structure
                      // in it contains the cycle.
                      return builder.stream();
                  },
                  "Cyclic product structure: block 1 \"sub\""}),
    [](const auto& info) { return mp::testing::caseName(info.param.what); });

// The worker answers while the parent still has most of the stream to send. With a full queue and
// no reader, a parent that simply went on sending would wait for space without end, so the run has
// to notice the result, stop, and remove what is still queued.
TEST_F(ConnectExport, AnEarlyResultNeverBlocksTheParentAndTheRestOfTheStreamIsTakenBack) {
    ExportStreamBuilder builder(L"product");
    const auto sub = builder.addAssembly(L"sub");
    builder.addReference(ExportStreamBuilder::kRoot, sub);
    builder.addReference(sub, sub);  // refused before anything is built
    // The parts hang under sub and are never built, because the cycle is refused first; their
    // number is what makes the stream longer than the queue.
    for (int i = 0; i < 300; ++i) {
        const auto part = builder.addPart(L"part " + std::to_wstring(i));
        builder.addReference(sub, part);
    }
    // Buffer names are copied out because the stream that holds the geometry objects is destroyed
    // at the end of the inner block, before the buffers are looked up.
    std::vector<std::wstring> buffers;
    {
        parent::ExportStream stream = builder.stream();
        for (const auto& item : stream)
            if (auto geometry = std::dynamic_pointer_cast<zqk::ExcBlockGeometry>(item.object))
                buffers.push_back(geometry->bufferName());
        // Far more envelopes than the in queue holds (64 by default).
        ASSERT_GT(stream.size(), 200u);
        const parent::ExportOutcome outcome = exportStream(target("early.vda"), stream);
        ASSERT_TRUE(outcome.result);
        EXPECT_EQ(outcome.result->code, 3);
        // More than zero shows that envelopes were still in the queue when the result came, and so
        // that the early ending was really exercised.
        EXPECT_GT(outcome.takenBack, 0u);
        EXPECT_LT(outcome.sent, stream.size() + 1);
    }
    expectWorkerStillServes();
    // Covers geometry on both sides of the stop: a buffer must be gone whether its envelope was
    // sent, taken back or not sent.
    for (const std::wstring& name : buffers) EXPECT_FALSE(zqk::ExcBlockGeometry::bufferExists(name));
}

TEST_F(ConnectExport, ATargetInAMissingFolderEndsWithTheSystemsText) {
    ExportStreamBuilder builder(L"product");
    builder.addReference(ExportStreamBuilder::kRoot, builder.addPart(L"part"));
    // The second argument is the folder, not the file: the shared check also makes sure that the
    // export did not create it.
    e2e::expectMissingFolderRefused(exportStream(target("missing/a.vda"), builder.stream()), m_folder / "missing");
}

TEST_F(ConnectExport, ASecondStructureIsIgnoredAndTheExportSucceedsWithCodeTwo) {
    ExportStreamBuilder first(L"first");
    first.addReference(ExportStreamBuilder::kRoot, first.addPart(L"a"));
    ExportStreamBuilder second(L"second");
    second.addReference(ExportStreamBuilder::kRoot, second.addPart(L"b"));
    parent::ExportStream stream = first.stream();
    // Index 1 puts the second structure directly behind the first item, ahead of the rest of the
    // first stream. Only the structure of second is sent, none of its geometry.
    stream.insert(stream.begin() + 1, parent::item(second.structurePtr()));
    const parent::ExportOutcome outcome = exportStream(target("two.xqrm"), stream);
    ASSERT_TRUE(outcome.result);
    // Code 2 still counts as success, so the test also asks for the warning text and the written
    // file.
    EXPECT_EQ(outcome.result->code, 2);
    EXPECT_NE(outcome.result->message.find(L"second product structure was ignored"), std::wstring::npos);
    EXPECT_TRUE(std::filesystem::exists(m_folder / "two.xqrm"));
}

TEST_F(ConnectExport, AnInterruptionWhileTheWorkerWaitsEndsWithCodeFour) {
    ExportStreamBuilder builder(L"product");
    builder.addReference(ExportStreamBuilder::kRoot, builder.addPart(L"part"));
    // Already true before the run begins, so no second thread is needed. The run gets its address,
    // so it has to live until runExport returns.
    const std::atomic<bool> wanted{true};
    parent::ExportRunOptions options;
    options.interruptionWanted = &wanted;
    options.timeout = kCommandWait;
    // No stage end: the worker waits for more until the flag comes.
    const parent::ExportOutcome outcome = m_client->runExport(
        exportTo(target("waiting.vda")), parent::ExportStream{parent::item(builder.structurePtr())}, options);
    ASSERT_TRUE(outcome.result);
    // The worker is not pinged afterwards, since an interrupted worker ends once it has answered.
    EXPECT_EQ(outcome.result->code, 4);
    EXPECT_TRUE(outcome.interruptionSet);
}

// What the engine's writer does at SetOptions or Convert, as the worker's script file says.
struct EngineScriptCase {
    const char* what;
    ostrel::model::Script script;
    int code;                 // of the command's result
    std::string messagePart;  // of the result's message
    bool written;             // false: the earlier file at the target is left as it was
    bool interruptWhileConverting = false;
};

// Two engine results that the export is expected to survive: the command ends with code 1 and the
// file is written, whereas engine result 1 ends it with code 3.
constexpr std::uint32_t kBoxTooBig = 0x1000011;
constexpr std::uint32_t kBoxTooSmall = 0x1000012;

// Makes a script with a single failure, at the engine call named by call. One case passes "throw"
// as the answer, and its message is expected to reach the result just as with an ordinary failure.
ostrel::model::Script failingAt(const char* call, std::uint32_t code, const char* message, const char* answer = "") {
    ostrel::model::ScriptFailure failure;
    failure.call = call;
    failure.legacyAnswer = answer;
    failure.legacyResult = ostrel::model::LegacyResult{code, 0x1000000, message};
    ostrel::model::Script script;
    script.failures = {failure};
    return script;
}

// Delays Convert without making it fail, which opens a window for the interruption. A hold of
// 20000 ms is long against the 20 ms between two looks at the log and still ends within the 30000
// ms command limit.
ostrel::model::Script convertHeldFor(std::uint32_t delayMs) {
    ostrel::model::ScriptCall call;
    call.call = "QOBIConverter::Convert";
    call.delayMs = delayMs;
    ostrel::model::Script script;
    script.calls = {call};
    return script;
}

class ScriptedEngine : public ConnectExport, public ::testing::WithParamInterface<EngineScriptCase> {
protected:
    // Replaces the base SetUp, so the worker is started once, with the script already in its
    // environment.
    void SetUp() override { start(nullptr, GetParam().script); }

    // Sets the wish once the worker's log says the stream was received, so the interruption
    // comes while the engine writes, not while the worker waits for objects.
    void wishOnceReceived(std::atomic<bool>& wanted, const std::atomic<bool>& runEnded) const {
        // The loop also ends with the run. Should the log line not appear, for instance because
        // the export failed early, the thread can still be joined.
        while (!runEnded.load()) {
            if (e2e::readLog(m_folder).find("Data received in") != std::string::npos) {
                wanted.store(true);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
};

TEST_P(ScriptedEngine, EndsAsTheEngineAnsweredAndAFailedWriteLeavesTheEarlierFile) {
    const EngineScriptCase& c = GetParam();
    const std::filesystem::path path = m_folder / "earlier.vda";
    { std::ofstream(path) << "earlier\n"; }
    ExportStreamBuilder builder(L"product");
    const auto sub = builder.addAssembly(L"sub");
    builder.addReference(ExportStreamBuilder::kRoot, sub);
    builder.addReference(sub, builder.addPart(L"part", {1.0, 2.0}));

    // Both flags are declared before the thread that refers to them and outlive it, because it is
    // joined further down in this function.
    std::atomic<bool> wanted{false};
    std::atomic<bool> runEnded{false};
    std::thread wisher;
    if (c.interruptWhileConverting) wisher = std::thread([&] { wishOnceReceived(wanted, runEnded); });
    parent::ExportRunOptions options;
    // Passed in each case; without the thread the flag stays false and no interruption is asked
    // for.
    options.interruptionWanted = &wanted;
    options.timeout = kCommandWait;
    const parent::ExportOutcome outcome = m_client->runExport(exportTo(path.wstring()), builder.stream(), options);
    // Has to come before the join, or a thread still looking for the log line would not stop.
    runEnded.store(true);
    // Joined ahead of the first ASSERT: a fatal failure returns from the test, and destroying a
    // joinable std::thread ends the whole program.
    if (wisher.joinable()) wisher.join();

    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, c.code) << mp::wideToAnsi(outcome.result->message);
    EXPECT_NE(mp::wideToAnsi(outcome.result->message).find(c.messagePart), std::string::npos)
        << mp::wideToAnsi(outcome.result->message);
    if (c.written) {
        const ostrel::model::Model model = ostrel::model::readModelFile(path);
        ASSERT_EQ(model.parts.size(), 1u) << "VDA-FS writes one flattened part";
        // The part was made with two sizes, {1.0, 2.0}, and is placed once through sub, which
        // gives two bodies.
        EXPECT_EQ(model.parts[0].bodies.size(), 2u);
    } else {
        EXPECT_EQ(mp::testing::readFile(path), "earlier\n");
    }
    // Looks for temporary files named after the target. A name such as "earlier.vda.tmp" would
    // fail, while the script file and others without "earlier" in their name pass.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "earlier.vda" || name.find("earlier") == std::string::npos)
            << name << " was left beside the target";
    }
    // An interrupted worker ends once it has answered; any other keeps serving.
    if (!c.interruptWhileConverting) expectWorkerStillServes();
}

// Engine result 1 gives code 3 with the engine's own text, whether it comes from SetOptions,
// Convert or a raised error. The two box results give code 1 and a written file. The held
// conversion ends with code 4 and leaves the earlier file.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedEngine,
    ::testing::Values(
        EngineScriptCase{"options refused", failingAt("QOBIConverter::SetOptions", 1, "the engine refused an option"),
                         3, "the engine refused an option", false},
        EngineScriptCase{"conversion failed", failingAt("QOBIConverter::Convert", 1, "the engine could not convert"), 3,
                         "the engine could not convert", false},
        EngineScriptCase{"system error in the conversion",
                         failingAt("QOBIConverter::Convert", 1, "the engine raised an error", "throw"), 3,
                         "the engine raised an error", false},
        EngineScriptCase{"options beyond the valid box", failingAt("QOBIConverter::SetOptions", kBoxTooBig, "too big"),
                         1, "", true},
        EngineScriptCase{"model beyond the valid box", failingAt("QOBIConverter::Convert", kBoxTooSmall, "too small"),
                         1, "", true},
        EngineScriptCase{"interrupted while the engine writes", convertHeldFor(20000), 4, "Interrupted", false, true}),
    [](const auto& info) { return mp::testing::caseName(info.param.what); });

}  // namespace
