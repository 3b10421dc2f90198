// The worker end to end: the real entry and handler (zqk_ost, or zqk_ost_probe with the
// probe converters linked in) driven through the parent library, one worker process per test.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/encoding.h"
#include "core/frame/testing/test_folder.h"
#include "core/frame/testing/test_names.h"
#include "parent/worker_client.h"
#include "probe_converters.h"
#include "probe_record.h"

namespace {

using zqk::Result;

// Upper bound for the answer to one command and for the worker's exit. The waits for single
// exchange objects have their own shorter limits.
constexpr std::chrono::milliseconds kWait{20000};

// The kernel pool size the workers are given: 3, or less on a small machine.
int poolThreads() {
    // hardware_concurrency() is unsigned and may report 0 when the count is unknown. The cast
    // comes before the subtraction, so 0 gives -1 instead of a huge number, and the clamp below
    // lifts it to 1. With 8 hardware threads the result is 3, with 3 it is 2, with 2 or 1 it is 1.
    const int spare = static_cast<int>(std::thread::hardware_concurrency()) - 1;
    return std::max(1, std::min(3, spare));
}
// poolThreads() gives 1 even on a machine with one thread, so it cannot tell whether a pool is
// possible. An unknown count of 0 reads as no spare threads, and the pool tests are then skipped.
bool machineHasSpareThreads() { return std::thread::hardware_concurrency() >= 2; }

// Lines of the log in order, and where a line with a text stands.
struct Log {
    std::vector<std::string> lines;
    // Blank lines are kept, so an index into lines is also a position in the log. An empty text
    // gives no lines.
    explicit Log(const std::string& text) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    // Index of the first line at or after from that holds the text, or npos. As npos is the
    // largest value, a missing line on the right of a "less than" check would pass it, so that
    // side has to be tested against npos first.
    std::size_t find(const std::string& part, std::size_t from = 0) const {
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].find(part) != std::string::npos) return i;
        return std::string::npos;
    }
    // Counts lines, not occurrences: a line holding the text twice adds one.
    std::size_t count(const std::string& part) const {
        std::size_t n = 0;
        for (const auto& line : lines) n += line.find(part) != std::string::npos;
        return n;
    }
};

// One worker process for one test.
class Worker {
public:
    // Starts the process and shakes hands before returning, so a test can send commands at once.
    // Entries in environment take precedence over the defaults set here.
    explicit Worker(std::map<std::string, std::optional<std::string>> environment = {},
                    const char* program = ZQK_OST_PROBE) {
        m_folder = mp::testing::testFolder("zqk-ost-e2e");
        parent::SessionOptions options;
        options.workerProgram = program;
        options.taskId = mp::testing::uniqueName(L"ost");
        options.handshakeSuffix = "0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0";
        // close() reads zqk_ost.log from this same folder, so the two must stay in step.
        options.process.workingDirectory = m_folder.string();
        options.process.outputFile = (m_folder / "output.txt").string();
        options.process.environment["MZ_VOY_LOG_LEVEL"] = std::string("5");
        // The first pool test expects exactly this number in the worker's log.
        options.process.environment["MZ_VOY_THREADS_COUNT"] = std::to_string(poolThreads());
        // Without a value here, the INFO test expects mode 0. A test that needs another mode
        // passes its own entry, which the loop below puts in place of this one.
        options.process.environment["ZQK_PARASOLID_MODE"] = std::nullopt;
        for (auto& [name, value] : environment) options.process.environment[name] = value;
        m_session = std::make_unique<parent::ParentSession>(options);
        m_session->start();
        // A fatal assertion cannot be used in a constructor, so a failed handshake is recorded as
        // a test failure and construction goes on.
        EXPECT_TRUE(m_session->handshake());
        m_client = std::make_unique<parent::WorkerClient>(*m_session);
    }
    // Also covers a test that returns early from a failed ASSERT: the worker is still closed and
    // its exit status checked, only the log is dropped.
    ~Worker() {
        if (!m_closed) close();
    }

    Result run(const zqk::Command& command) { return m_client->run(command, kWait); }
    // Sends the text just as given, which lets a test pass commands that the typed builders could
    // not produce. With no answer inside kWait it throws, and the test framework reports that as a
    // failure of the running test.
    Result text(const std::wstring& commandText) {
        auto answer = m_session->command(commandText, kWait);
        if (!answer) throw std::runtime_error("no result");
        return parent::readResult(*answer);
    }
    // Threads are off unless asked for, and in a fresh worker the first import's flag settles the
    // pool, so the pool tests pass it explicitly.
    Result import(const std::wstring& path, int interfaceNumber = 0, bool threads = false) {
        return run(parent::importCommand(interfaceNumber, path, threads));
    }
    parent::ParentSession& session() { return *m_session; }

    // Closes the worker and gives its log.
    Log close() {
        // Set before the steps below, so the destructor does not repeat them if one of them
        // throws.
        m_closed = true;
        m_session->close();
        // The log is read only after the process has ended, since the lines about the modeller
        // terminating and the final status come last. The interruption test gets here after it has
        // already waited for the exit once, so a second wait must still give the status.
        auto status = m_session->waitForExit(kWait);
        EXPECT_TRUE(status && status->exited && status->code == 0);
        return Log(mp::testing::readFile(m_folder / "zqk_ost.log"));
    }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<parent::ParentSession> m_session;
    // Built on *m_session and declared after it, so it is destroyed first.
    std::unique_ptr<parent::WorkerClient> m_client;
    bool m_closed = false;
};

// The checks are not fatal, so one call reports each member that differs. In these tests finished
// is false when a command fails before a converter runs or is interrupted, and true with code 3
// when the converter itself failed.
void expectResult(const Result& result, int code, const std::wstring& message, bool finished) {
    EXPECT_EQ(result.code, code);
    EXPECT_EQ(result.message, message);
    EXPECT_EQ(result.finished, finished);
}

// Keeps the order of the list, so comparing the names also checks the order in which the
// converters were walked. Each entry is dereferenced and must not be null.
std::vector<std::wstring> formatNames(const zqk::FormatList& formats) {
    std::vector<std::wstring> names;
    for (const auto& format : formats) names.push_back(format->name());
    return names;
}

// The engine starts only when a command needs it, and the missing start line in the log is the
// proof. The second ping shows that the loop serves more than one command.
TEST(WorkerCommands, PingTwiceNeverStartsTheEngine) {
    Worker worker;
    expectResult(worker.run(parent::pingCommand()), 1, L"pong", true);
    expectResult(worker.run(parent::pingCommand()), 1, L"pong", true);
    Log log = worker.close();
    EXPECT_EQ(log.count("Received command: PING"), 2u);
    EXPECT_EQ(log.count("Command finished"), 2u);
    EXPECT_EQ(log.count("Halvern TESK 3D Modeler started."), 0u);
}

TEST(WorkerCommands, UnknownTypesAndUnreadableTextsAreAnsweredAndTheLoopGoesOn) {
    Worker worker;
    for (int type : {0, 5}) {
        zqk::Command command;
        command.type = type;
        expectResult(worker.run(command), 3, L"Unknown command", false);
    }
    // The closing brace is missing, so parsing itself fails. The next text is valid JSON whose
    // type is a string, and there the message names the member instead.
    Result unreadable = worker.text(L"{\"type\":4");
    EXPECT_EQ(unreadable.code, 3);
    EXPECT_FALSE(unreadable.finished);
    EXPECT_NE(unreadable.message.find(L"parse error"), std::wstring::npos) << mp::wideToAnsi(unreadable.message);
    Result wrongMember = worker.text(L"{\"type\":\"PING\"}");
    EXPECT_EQ(wrongMember.code, 3);
    EXPECT_NE(wrongMember.message.find(L"'type'"), std::wstring::npos);
    expectResult(worker.run(parent::pingCommand()), 1, L"pong", true);
    Log log = worker.close();
    EXPECT_EQ(log.count("Exception was caught: "), 2u);
    // Unknown types end as finished commands; texts that cannot be read end in the catch.
    EXPECT_EQ(log.count("Command finished"), 3u);
}

TEST(WorkerCommands, InfoListsFormatsInWalkOrderAndLeavesOutUnlistedOnes) {
    Worker worker;
    Result result = worker.run(parent::infoCommand(0));
    EXPECT_EQ(result.code, 1);
    EXPECT_TRUE(result.finished);
    zqk::TransvoyInfo info = parent::readInfo(result);
    EXPECT_EQ(info.name, L"Transvoy for Morvisk");
    EXPECT_EQ(info.version, L"27.1.07");
    EXPECT_EQ(info.requestedInterface, 0);
    // Fatal, because the next lines index the first module.
    ASSERT_EQ(info.modules.size(), 1u);
    EXPECT_EQ(info.modules[0]->getName(), L"Ostrel");
    EXPECT_EQ(info.modules[0]->getVersion(), L"2026 1.0.1");
    EXPECT_EQ(info.parasolidMode, 0);
    EXPECT_GT(info.modelerMajorVersion, 0);
    // Probe (position 1, two formats: its null format is left out), unlisted (2), late (3).
    EXPECT_EQ(formatNames(info.importFormats), (std::vector<std::wstring>{L"Probe", L"Probe threads", L"Probe late"}));
    // The Parasolid-like exporter is not available in mode 0.
    EXPECT_EQ(formatNames(info.exportFormats), (std::vector<std::wstring>{L"Probe export"}));
    Log log = worker.close();
    EXPECT_EQ(log.count("Received command: INFO"), 1u);
    const std::size_t probe = log.find("Probe importer OK");
    const std::size_t unlisted = log.find("Probe unlisted importer OK");
    const std::size_t late = log.find("Probe late importer OK");
    // These three must be found before their positions are compared: a missing one would be npos
    // and could satisfy a "less than" check.
    ASSERT_NE(probe, std::string::npos);
    ASSERT_NE(unlisted, std::string::npos);
    ASSERT_NE(late, std::string::npos);
    // The unlisted importer is walked and logged as OK between the other two, although its formats
    // do not appear in the answer.
    EXPECT_LT(probe, unlisted);
    EXPECT_LT(unlisted, late);
    EXPECT_NE(log.find("Probe exporter OK"), std::string::npos);
    EXPECT_NE(log.find("Probe Parasolid-like exporter NOT AVAILABLE"), std::string::npos);
    // INFO reports a modeller version above without starting the modeller.
    EXPECT_EQ(log.count("Halvern TESK 3D Modeler started."), 0u);
}

// The interface number filters both lists, and the Parasolid mode decides which exporters are
// available. Interface 1 has no "Probe late", and a number that no converter serves, here 7, is a
// success with empty lists.
TEST(WorkerCommands, InfoForOtherInterfacesAndNoConverters) {
    Worker worker({{"ZQK_PARASOLID_MODE", std::string("1")}});
    zqk::TransvoyInfo connect = parent::readInfo(worker.run(parent::infoCommand(1)));
    EXPECT_EQ(connect.requestedInterface, 1);
    EXPECT_EQ(connect.parasolidMode, 1);
    EXPECT_EQ(formatNames(connect.importFormats), (std::vector<std::wstring>{L"Probe", L"Probe threads"}));
    EXPECT_EQ(formatNames(connect.exportFormats), (std::vector<std::wstring>{L"Probe Parasolid"}));
    Result empty = worker.run(parent::infoCommand(7));
    // The message is passed as its own expectation, so this line checks only the code and the
    // finished flag. The content is read below.
    expectResult(empty, 1, empty.message, true);
    zqk::TransvoyInfo none = parent::readInfo(empty);
    EXPECT_EQ(none.requestedInterface, 7);
    EXPECT_TRUE(none.importFormats.empty());
    EXPECT_TRUE(none.exportFormats.empty());
    Log log = worker.close();
    EXPECT_NE(log.find("Probe Parasolid-like exporter OK"), std::string::npos);
}

TEST(WorkerCommands, ConverterOutcomesGiveTheirCodes) {
    Worker worker;
    expectResult(worker.import(L"C:\\Teile\\bracket.tok"), 1, L"", true);
    expectResult(worker.import(L"/data/remarks.tmsg"), 2, zqk::probe::kSlowMessage, true);
    expectResult(worker.import(L"broken.tthrow"), 3, mp::utf8ToWide(zqk::probe::kThrowText), true);
    // No converter takes the path, so nothing runs and finished is false. The empty path on the
    // next line is treated the same way.
    expectResult(worker.import(L"drawing.pdf"), 3, L"Unsupported file type.", false);
    expectResult(worker.import(L""), 3, L"Unsupported file type.", false);
    // The walk order decides: the probe importer is earlier than the late one, which
    // accepts ".tok" as well.
    expectResult(worker.import(L"x.tlate"), 2, L"late importer ran", true);
    // The Parasolid-like exporter is found by path although INFO reports it unavailable.
    expectResult(worker.run(parent::exportCommand(0, L"out.tpsx", false)), 2, L"parasolid-like exporter ran", true);

    // A command without options is refused for import and export alike, and the worker keeps
    // serving.
    zqk::Command noOptions;
    noOptions.type = zqk::eCommandImport;
    expectResult(worker.run(noOptions), 3, L"Options are nullptr", false);
    noOptions.type = zqk::eCommandExport;
    expectResult(worker.run(noOptions), 3, L"Options are nullptr", false);

    Log log = worker.close();
    EXPECT_NE(log.find("Finding importer for file: C:\\Teile\\bracket.tok"), std::string::npos);
    EXPECT_NE(log.find("Importing file: C:\\Teile\\bracket.tok"), std::string::npos);
    EXPECT_NE(log.find("Cannot find importer for file: drawing.pdf"), std::string::npos);
    EXPECT_NE(log.find("Finding exporter for file: out.tpsx"), std::string::npos);
    EXPECT_NE(log.find("Exporting file: out.tpsx"), std::string::npos);
    EXPECT_EQ(log.count("Cannot find importer for file: "), 2u);
    // Six imports with a path plus the one without options make 7. The two exports are the one to
    // out.tpsx and the one without options.
    EXPECT_EQ(log.count("Received command: IMPORT"), 7u);
    EXPECT_EQ(log.count("Received command: EXPORT"), 2u);
    EXPECT_EQ(log.count("Command has no options."), 2u);
    // All nine commands log this line, including those whose result has finished set to false and
    // the one whose converter threw. The log line and the flag are not the same thing.
    EXPECT_EQ(log.count("Command finished"), 9u);
    // One start serves all the imports and exports of the process.
    EXPECT_EQ(log.count("Halvern TESK 3D Modeler started."), 1u);
}

TEST(WorkerCommands, InterruptionDuringARunGivesCodeFourAndEndsTheWorker) {
    Worker worker;
    // Posted without waiting, because run() would block until the answer and leave no moment to
    // interrupt.
    worker.session().post(parent::commandText(parent::importCommand(0, L"long.twait", false)));
    // Gives the worker time to get into the import. The log check below needs the import line to
    // come before the interruption.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    worker.session().setInterruption(true);
    // The worker ends by itself after an interruption, with status 0 and without being asked to
    // close.
    auto status = worker.session().waitForExit(kWait);
    ASSERT_TRUE(status && status->exited);
    EXPECT_EQ(status->code, 0);
    // No call is waiting for this answer, so it is read straight from the session's result object.
    Result result = parent::readResult(worker.session().objects().res.str());
    expectResult(result, 4, L"Interrupted", false);
    Log log = worker.close();
    const std::size_t interrupted = log.find("Command interrupted");
    ASSERT_NE(interrupted, std::string::npos);
    EXPECT_LT(log.find("Importing file: long.twait"), interrupted);
    EXPECT_EQ(log.count("Command finished"), 0u);
    // The search starts at the interruption, so the closing line must come after it.
    EXPECT_NE(log.find("Transvoy process finished with status 0", interrupted), std::string::npos);
}

TEST(WorkerCommands, AModellerThatFailsToStartStartsOnTheNextCommand) {
    // The variable stays set for the whole process, yet only the first start fails. The second
    // import must try again rather than remember the failure.
    Worker worker({{"ZQK_PROBE_FAIL_MODELLER", std::string("1")}});
    expectResult(worker.import(L"a.tok"), 3, L"failed to start TESK modeler.", false);
    expectResult(worker.import(L"a.tok"), 1, L"", true);
    Log log = worker.close();
    EXPECT_EQ(log.count("Cannot initialize TESK : api_start_modeller() returned bad result"), 1u);
    EXPECT_EQ(log.count("Exception was caught: failed to start TESK modeler."), 1u);
    EXPECT_EQ(log.count("Halvern TESK 3D Modeler started."), 1u);
    // One termination for the one successful start; the failed attempt must not add another.
    EXPECT_EQ(log.count("Halvern TESK 3D Modeler terminated."), 1u);
}

TEST(WorkerThreads, TheFirstImportsFlagDecidesThePoolForTheWholeProcess) {
    if (!machineHasSpareThreads()) GTEST_SKIP() << "one hardware thread: no kernel pool";
    {
        // The first import asks for threads, so the second gets the pool although its flag is
        // false. The block below reverses the order and gets no pool either time. Each block needs
        // its own worker, because the choice lasts as long as the process.
        Worker worker;
        EXPECT_EQ(worker.import(L"a.tpool", 0, true).message,
                  L"kernel threads: yes, task on a modeller thread: yes, pool started: yes");
        EXPECT_EQ(worker.import(L"b.tpool", 0, false).message,
                  L"kernel threads: yes, task on a modeller thread: yes, pool started: yes");
        Log log = worker.close();
        EXPECT_NE(log.find("Initializing threads: " + std::to_string(poolThreads())), std::string::npos);
        EXPECT_EQ(log.count("Halvern TESK thread pool started."), 1u);
        EXPECT_EQ(log.count("Halvern TESK thread pool terminated."), 1u);
    }
    {
        Worker worker;
        EXPECT_EQ(worker.import(L"a.tpool", 0, false).message,
                  L"kernel threads: no, task on a modeller thread: no, pool started: no");
        EXPECT_EQ(worker.import(L"b.tpool", 0, true).message,
                  L"kernel threads: no, task on a modeller thread: no, pool started: no");
        Log log = worker.close();
        EXPECT_EQ(log.count("Halvern TESK thread pool started."), 0u);
    }
}

TEST(WorkerThreads, NoKernelPoolBelowOneThreadOrWhenItFailsToStart) {
    // Two ways to end up without a pool: a thread count of 0, and a pool that fails to start. The
    // import asks for threads in both, and its task still runs on the calling thread.
    for (auto environment : {std::map<std::string, std::optional<std::string>>{{"MZ_VOY_THREADS_COUNT", "0"}},
                             std::map<std::string, std::optional<std::string>>{{"ZQK_PROBE_FAIL_POOL", "1"}}}) {
        Worker worker(environment);
        EXPECT_EQ(worker.import(L"a.tpool", 0, true).message,
                  L"kernel threads: no, task on a modeller thread: no, pool started: no");
        // Tasks still run (inline) and everything sent arrives.
        worker.session().startDraining();
        // The file name sets the load: 2 senders with 5 records each give the 10 counted below.
        EXPECT_EQ(worker.import(L"2x5.tsend", 0, true).code, 1);
        // Counting stops at the first 500 ms in which nothing arrives.
        std::size_t received = 0;
        while (worker.session().nextFromWorker(std::chrono::milliseconds(500))) ++received;
        EXPECT_EQ(received, 10u);
        Log log = worker.close();
        EXPECT_EQ(log.count("Halvern TESK thread pool started."), 0u);
        // The warning is looked for only where a pool was tried and failed.
        if (environment.count("ZQK_PROBE_FAIL_POOL")) {
            EXPECT_EQ(log.count("Halvern TESK thread pool failed to start; tasks run on the calling thread."), 1u);
        }
    }
}

TEST(WorkerThreads, EnvelopesFromSeveralPoolThreadsArriveIntactAndInPerThreadOrder) {
    if (!machineHasSpareThreads()) GTEST_SKIP() << "one hardware thread: no kernel pool";
    constexpr int kSenders = 4;
    constexpr int kCount = 1500;
    Worker worker;
    worker.session().startDraining();
    // Builds the name "4x1500.tsend", which asks for 4 senders with 1500 records each, 6000 in
    // all.
    Result result = worker.import(std::to_wstring(kSenders) + L"x" + std::to_wstring(kCount) + L".tsend", 0, true);
    expectResult(result, 1, L"", true);
    // Holds the next sequence number expected from each sender. Senders may interleave freely, but
    // each must arrive without gaps or repeats: 0/0, 2/0, 0/1 (sender/sequence) passes, while 0/0,
    // 0/2 fails because next[0] is 1.
    std::vector<int> next(kSenders, 0);
    int received = 0;
    while (received < kSenders * kCount) {
        auto object = worker.session().nextObject(std::chrono::seconds(10));
        // Fatal, so a lost envelope ends the test after one 10 second wait instead of one for each
        // envelope still due.
        ASSERT_TRUE(object) << "only " << received << " envelopes arrived";
        auto record = std::dynamic_pointer_cast<zqk::probe::ProbeRecord>(object);
        ASSERT_TRUE(record);
        // The sender comes from the received data and indexes next, so its range is checked first.
        ASSERT_GE(record->sender, 0);
        ASSERT_LT(record->sender, kSenders);
        ASSERT_EQ(record->sequence, next[record->sender]) << "sender " << record->sender;
        // Rebuilding the text from sender and sequence shows up pieces of two envelopes mixed
        // together, even when the numbers are right.
        ASSERT_EQ(record->text, zqk::probe::probeText(record->sender, record->sequence));
        ++next[record->sender];
        ++received;
    }
    // After the last expected envelope nothing more may come, so duplicates are caught too.
    EXPECT_FALSE(worker.session().nextFromWorker(std::chrono::milliseconds(100)));
    EXPECT_FALSE(worker.session().drainError());
}

TEST(WorkerThreads, AFailedSendIsNeverReportedAsSuccess) {
    Worker worker;
    worker.session().startDraining();
    // The converter ran to its end, so finished is true, but the one lost object turns the code
    // into 3.
    expectResult(worker.import(L"x.tlost"), 3, L"1 exchange object did not reach the parent", true);
    std::size_t received = 0;
    while (worker.session().nextFromWorker(std::chrono::milliseconds(300))) ++received;
    // The records that could be written still arrive: one failure does not stop the others.
    EXPECT_EQ(received, 2u);
    // The next command starts counting afresh.
    expectResult(worker.import(L"x.tok"), 1, L"", true);
    Log log = worker.close();
    EXPECT_NE(log.find("Failed to send exchange object to the main application: probe record refuses to be written "
                       "(Object name: ProbeRecord)"),
              std::string::npos);
}

TEST(WorkerThreads, ARecordHoldingANaNSendsNoTextAndTheCommandSaysSo) {
    Worker worker;
    worker.session().startDraining();
    expectResult(worker.import(L"x.tnan"), 3, L"1 exchange object did not reach the parent", true);
    // Only the sound record after it arrives; no cut-off text comes before it.
    auto record = std::dynamic_pointer_cast<zqk::probe::ProbeRecord>(
        worker.session().nextObject(std::chrono::seconds(5)));
    // Casting an empty pointer gives an empty pointer, so this catches both a timeout and an
    // object of another type.
    ASSERT_TRUE(record);
    EXPECT_EQ(record->text, L"after the NaN");
    EXPECT_FALSE(worker.session().nextFromWorker(std::chrono::milliseconds(300)));
    Log log = worker.close();
    EXPECT_EQ(log.count("Failed to send exchange object to the main application: JSON write error"), 1u);
    // The log names the type that failed, which is not the probe record that arrived.
    EXPECT_NE(log.find("(Object name: ExcProductStructure)"), std::string::npos);
}

TEST(WorkerExchange, AnExporterReceivesWhatTheParentSends) {
    Worker worker;
    std::size_t units = 0;
    // The records are sent before the export command, so they are already under way when the
    // exporter begins to receive.
    for (int sequence = 0; sequence < 5; ++sequence) {
        auto record = std::make_shared<zqk::probe::ProbeRecord>();
        record->sequence = sequence;
        record->text = zqk::probe::probeText(9, sequence);  // the first travels in pieces
        // Counts wide characters, the unit in which the exporter reports its total.
        units += record->text.size();
        worker.session().sendObject(record);
    }
    const auto start = std::chrono::steady_clock::now();
    Result result = worker.run(parent::exportCommand(0, L"target.trecv", false));
    const auto took = std::chrono::steady_clock::now() - start;
    expectResult(result, 2, L"received 5 records, " + std::to_wstring(units) + L" units", true);
    // The empty queue ends the receiving after its 2000 ms wait.
    EXPECT_GE(took, std::chrono::milliseconds(1900));
}

TEST(WorkerProgram, TheRealWorkerAnswersPingAndInfoWithoutConverters) {
    Worker worker({}, ZQK_OST);
    expectResult(worker.run(parent::pingCommand()), 1, L"pong", true);
    zqk::TransvoyInfo info = parent::readInfo(worker.run(parent::infoCommand(0)));
    EXPECT_EQ(info.name, L"Transvoy for Morvisk");
    // The probe program accepts this extension; the real one, with no converters linked in, does
    // not.
    expectResult(worker.import(L"a.tok"), 3, L"Unsupported file type.", false);
}

TEST(WorkerProgram, HostileNumbersInACommandGiveAnErrorAndTheWorkerGoesOn) {
    Worker worker({}, ZQK_OST);
    struct Case {
        const wchar_t* text;
        const wchar_t* messagePart;
    };
    // The first number is a tiny fraction and the second is above the unsigned 64-bit maximum
    // 18446744073709551615, so neither fits an integer member. 0e-55 equals zero but is written as
    // a real number, which is refused too. 2e308 is beyond the largest double, about 1.8e308, so
    // the parser stops and the message names no member.
    const Case cases[] = {
        {L"{\"type\":4,\"internalInterface\":25.61376148827622222711700000000000000000000000000000000000000000000000000000000000000000015e-415}",
         L"'internalInterface'"},
        {L"{\"type\":4,\"internalInterface\":184467440737095516157}", L"'internalInterface'"},
        {L"{\"type\":0e-55}", L"'type'"},
        {L"{\"type\":4,\"internalInterface\":2e308}", L"Number too big"},
    };
    for (const Case& c : cases) {
        Result result = worker.text(c.text);
        EXPECT_EQ(result.code, 3) << mp::wideToAnsi(c.text);
        EXPECT_FALSE(result.finished);
        EXPECT_NE(result.message.find(c.messagePart), std::wstring::npos) << mp::wideToAnsi(result.message);
        // A ping after each case shows that the error did not end the command loop.
        expectResult(worker.run(parent::pingCommand()), 1, L"pong", true);
    }
}

TEST(WorkerProgram, TheCommandLineParentPrintsPingAndInfo) {
    // The process id keeps the task names of test runs side by side apart. Error output is merged
    // in, so a failure message shows what the program said.
    const std::string command = std::string(ZQK_PARENT_CLI) + " --worker " + ZQK_OST_PROBE + " --task cli" +
                                std::to_string(::getpid()) + " ping info --interface 0 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // Called after the output has been read to its end, so the program cannot block on a full
    // pipe. The value is a wait status, and 0 means a normal exit with code 0.
    const int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("PING: code 1 (success), finished, message: pong"), std::string::npos) << output;
    EXPECT_NE(output.find("INFO (interface 0): code 1, finished"), std::string::npos) << output;
    EXPECT_NE(output.find("    Probe: .tok .tmsg .tthrow .twait"), std::string::npos) << output;
}

TEST(WorkerProgram, TheCommandLineParentRejectsWrongArguments) {
    const std::string cli = ZQK_PARENT_CLI;
    const std::string worker = std::string(" --worker ") + ZQK_OST_PROBE;
    // In order: no worker, no command, an unknown command, an interface that is not a number, and
    // two options that lack their value.
    for (const std::string& arguments : {std::string(" ping"), worker, worker + " pong", worker + " info --interface x",
                                         worker + " --log-level", worker + " info --interface"}) {
        const int status = std::system((cli + arguments + " >/dev/null 2>&1").c_str());
        // system() returns a wait status, and the exit code in it is meaningful only after a
        // normal exit. Expecting exactly 2 also tells a usage error from the shell's 127 for a
        // program it cannot find.
        ASSERT_TRUE(WIFEXITED(status)) << arguments;
        EXPECT_EQ(WEXITSTATUS(status), 2) << arguments;
    }
}

}  // namespace
