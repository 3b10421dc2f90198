// The worker frame end to end: a real worker process (the test program with its test
// handler) driven by the parent library.
#include <signal.h>
#include <sys/prctl.h>

#include <chrono>
#include <thread>

#include "core/frame/shared_directory.h"
#include "e2e_support.h"
#include "parent/exchange_envelope.h"
#include "zqk_api/exc/control.h"

namespace {

using namespace std::chrono_literals;
using e2e::kMinusOne;
using e2e::kWait;

// Waits up to kWait for the worker to end and requires a normal exit with the given code. A worker
// ended by a signal fails at the exited check, which prints the signal's number. The assertion on
// the status guards the dereferences below it, but it leaves only this helper: after a timeout the
// calling test goes on with its next statement.
void expectExit(parent::ParentSession& session, int code) {
    const auto status = session.waitForExit(kWait);
    ASSERT_TRUE(status.has_value()) << "the worker did not end";
    EXPECT_TRUE(status->exited) << "signal " << status->signal;
    EXPECT_EQ(status->code, code);
}

// One session from start to exit: challenge, digest, commands, both queues, the close text and at
// last the log. The steps depend on each other, since commands are answered only once the digest
// has been accepted.
TEST(FrameEndToEnd, HandshakeCommandsQueuesAndClose) {
    const auto folder = e2e::testFolder();
    parent::ParentSession session(e2e::sessionOptions(folder, "main"));
    session.start();
    const auto challenge = session.readChallenge(kWait);
    ASSERT_TRUE(challenge.has_value());
    // A version-4 UUID: 8-4-4-4-12 lowercase hexadecimal digits, version 4, RFC 4122 variant.
    ASSERT_EQ(challenge->size(), 36u);
    // The hyphens follow from the group lengths: 8, then 8+1+4 = 13, 18 and 23, and the last group
    // of 12 brings the length to 36. Index 14 is thus the first digit of the third group, the
    // version, and index 19 the first of the fourth, the variant.
    for (std::size_t i = 0; i < challenge->size(); ++i) {
        const wchar_t c = (*challenge)[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            EXPECT_EQ(c, L'-') << i;
        } else {
            EXPECT_TRUE((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f')) << i;
        }
    }
    EXPECT_EQ((*challenge)[14], L'4');
    // The variant's two top bits are 1 and 0, which leaves 8, 9, a or b for this digit.
    EXPECT_NE(std::wstring(L"89ab").find((*challenge)[19]), std::wstring::npos);
    const std::wstring digest = session.digestFor(*challenge);
    ASSERT_EQ(session.answer(digest, kWait), parent::Verdict::Good);

    // The text holds a character outside the basic plane, which is one wchar_t on Linux but four
    // bytes in UTF-8, so a conversion that handles only short sequences would show here.
    EXPECT_EQ(session.command(L"echo hello \u00e9\U0001D11E", kWait), std::wstring(L"echo:hello \u00e9\U0001D11E"));

    // Parent to worker through the in queue, chunked.
    const std::wstring longText(80000, L'\u4e2d');
    // The text is sent before the command that takes it. The receive command answers with what it
    // took, so comparing the answer with the whole text shows a lost, doubled or misplaced chunk,
    // and the answer itself has to carry 80000 characters back.
    session.sendToWorker(longText);
    EXPECT_EQ(session.command(L"receive", kWait), longText);

    // Worker to parent through the out queue, drained on the parent's own thread.
    session.startDraining();
    // Draining has to run already, because this thread is blocked in command until the answer
    // comes and can't empty the queue meanwhile. The three texts make 210000 characters.
    EXPECT_EQ(session.command(L"send 3 70000", kWait), std::wstring(L"sent"));
    for (int i = 0; i < 3; ++i) {
        const auto text = session.nextFromWorker(kWait);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->size(), 70000u);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the texts must begin with #0:, #1: and #2: in that order. The 70000 characters
        // include the prefix.
        EXPECT_EQ(text->rfind(L"#" + std::to_wstring(i) + L":", 0), 0u);
    }

    // Only the exact close text closes; anything near it is a command like any other.
    EXPECT_EQ(session.command(L"~~~close~~~ ", kWait), std::wstring(L"unknown:~~~close~~~ "));
    EXPECT_EQ(session.command(L"~~~CLOSE~~~", kWait), std::wstring(L"unknown:~~~CLOSE~~~"));

    session.close();
    expectExit(session, 0);
    // The log is read only after the worker has ended, when it can write no more. The echo lines
    // are matched up to "hello", which leaves the two non-ASCII characters out of the comparison.
    const std::string log = e2e::readLog(folder);
    for (const char* line : {"Command line arguments were parsed successfully",
                             "Initialization MessageQueue with name = ", "Authorization string: ", "Authorization good",
                             "Waiting for command...", "Received command: echo hello", "Sending result: echo:hello",
                             "Closing...", "Transvoy process finished with status 0"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    // The digest is never written in the clear.
    EXPECT_EQ(log.find(mp::wideToAnsi(digest)), std::string::npos);
    // The absence of the digest alone would also hold if nothing had been logged. This line shows
    // that the entry was written, with the length in place of the value.
    EXPECT_NE(log.find("Worker hash string: [masked, 64 characters]"), std::string::npos);
}

struct BadAnswer {
    const char* name;
    bool uppercase;  // the right digest in uppercase, else a wrong digest
};
void PrintTo(const BadAnswer& p, std::ostream* os) { *os << p.name; }

class FrameBadAnswer : public ::testing::TestWithParam<BadAnswer> {};

// The challenge is read and answered as in a good handshake, with one change to the digest. The
// worker has to give its verdict first and then end by itself, without a close.
TEST_P(FrameBadAnswer, IsRefusedAndEndsTheWorker) {
    const auto folder = e2e::testFolder();
    parent::ParentSession session(e2e::sessionOptions(folder, GetParam().name));
    session.start();
    const auto challenge = session.readChallenge(kWait);
    ASSERT_TRUE(challenge.has_value());
    std::wstring answer = session.digestFor(*challenge);
    // Uppercase keeps the digest's value and changes only its spelling, so this case holds the
    // worker to an exact comparison of text.
    if (GetParam().uppercase) {
        for (auto& c : answer) c = static_cast<wchar_t>(std::towupper(c));
    } else {
        // Exchanging the first digit, 0 for 1 and anything else for 0, gives an answer that
        // differs from the right one in exactly one place and keeps its length.
        answer[0] = answer[0] == L'0' ? L'1' : L'0';
    }
    EXPECT_EQ(session.answer(answer, kWait), parent::Verdict::Failed);
    // The log writes the status as -1, but a POSIX exit status carries only the low eight bits,
    // which are 255 for -1. The parent's side is therefore compared with kMinusOne.
    expectExit(session, kMinusOne);
    const std::string log = e2e::readLog(folder);
    EXPECT_NE(log.find("Authorization failed"), std::string::npos);
    EXPECT_NE(log.find("Failed to authorize parent process"), std::string::npos);
    EXPECT_NE(log.find("Transvoy process finished with status -1"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Answers, FrameBadAnswer,
                         ::testing::Values(BadAnswer{"wrong", false}, BadAnswer{"uppercase", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameEndToEnd, NoAnswerEndsTheWorkerAfterTenSeconds) {
    const auto folder = e2e::testFolder();
    parent::ParentSession session(e2e::sessionOptions(folder, "silent"));
    session.start();
    ASSERT_TRUE(session.readChallenge(kWait).has_value());
    // The clock starts after the challenge has been read, a little later than the worker's own
    // wait, so the time measured here can come out below ten seconds. The bound of 20 seconds on
    // the exit leaves room above the ten.
    const auto challenged = std::chrono::steady_clock::now();
    const auto status = session.waitForExit(20s);
    ASSERT_TRUE(status.has_value());
    // The worker waits out the whole ten seconds (a margin for the clock), never less.
    EXPECT_GE(std::chrono::steady_clock::now() - challenged, 9s);
    EXPECT_EQ(status->code, kMinusOne);
    EXPECT_NE(e2e::readLog(folder).find("Failed to authorize in 10 seconds"), std::string::npos);
}

// The two flags say which queue the parent creates; in each case exactly one is left out.
struct MissingQueue {
    const char* name;
    bool in;
    bool out;
};
void PrintTo(const MissingQueue& p, std::ostream* os) { *os << p.name; }

class FrameMissingQueue : public ::testing::TestWithParam<MissingQueue> {};

// No challenge is read here: the worker must fail while opening its queues. The log has to hold
// the shared memory error and must not hold the authorization string, which is how the test knows
// that the handshake never began.
TEST_P(FrameMissingQueue, EndsTheWorkerBeforeTheHandshake) {
    const auto folder = e2e::testFolder();
    auto options = e2e::sessionOptions(folder, GetParam().name);
    options.objects.createInQueue = GetParam().in;
    options.objects.createOutQueue = GetParam().out;
    parent::ParentSession session(options);
    session.start();
    expectExit(session, kMinusOne);
    const std::string log = e2e::readLog(folder);
    EXPECT_NE(log.find("SharedMemoryException: "), std::string::npos);
    EXPECT_EQ(log.find("Authorization string: "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Queues, FrameMissingQueue,
                         ::testing::Values(MissingQueue{"noIn", false, true}, MissingQueue{"noOut", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadSuffix {
    const char* name;
    // No value is the case of an absent variable, kept apart from one that is set but empty.
    std::optional<std::string> value;
};
void PrintTo(const BadSuffix& p, std::ostream* os) { *os << p.name; }

class FrameHandshakeSuffix : public ::testing::TestWithParam<BadSuffix> {};

// The session is built but not started, since its own start would supply a good suffix. The worker
// is launched directly with the altered environment instead.
TEST_P(FrameHandshakeSuffix, MissingOrMalformedFailsTheHandshake) {
    const auto folder = e2e::testFolder();
    auto options = e2e::sessionOptions(folder, GetParam().name);
    parent::ParentSession session(options);
    // The session sets the variable from its own suffix; replace it for the worker.
    options.process.environment["MZ_VOY_HANDSHAKE_SUFFIX"] = GetParam().value;
    // The copy keeps the folder and environment of the session's options. Program and arguments
    // have to be filled in here because the session's start, which is passed over, does not do it.
    parent::ProcessOptions process = options.process;
    process.program = options.workerProgram;
    // The parent named to the worker is this test process, which stays alive for the whole case,
    // so the exit can't come from a parent found dead.
    process.arguments = {"-p=" + std::to_string(::getpid()), "-t=" + mp::wideToAnsi(options.taskId)};
    auto worker = parent::WorkerProcess::start(process);
    const auto status = worker.waitFor(kWait);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->code, kMinusOne);
    const std::string log = e2e::readLog(folder);
    EXPECT_NE(log.find("Handshake suffix is missing or not 64 hexadecimal digits"), std::string::npos);
    EXPECT_EQ(log.find("Authorization string: "), std::string::npos);
}

// The lengths 63 and 65 lie on either side of the required 64. The last value has 63 letters and a
// g, 64 in all, so it passes the length and only the check of the digits can refuse it.
INSTANTIATE_TEST_SUITE_P(Suffixes, FrameHandshakeSuffix,
                         ::testing::Values(BadSuffix{"absent", std::nullopt}, BadSuffix{"empty", std::string()},
                                           BadSuffix{"short", std::string(63, 'a')},
                                           BadSuffix{"long", std::string(65, 'a')},
                                           BadSuffix{"notHex", std::string(63, 'a') + "g"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CommandLine {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* logLine;  // a line the log must hold, or nullptr for an empty log
};
void PrintTo(const CommandLine& p, std::ostream* os) { *os << p.name; }

class FrameCommandLine : public ::testing::TestWithParam<CommandLine> {};

// The worker is started without a session, so there are no shared objects and no handshake. That
// suffices because each case must end while the arguments are being handled.
TEST_P(FrameCommandLine, EndsWithItsStatus) {
    const auto folder = e2e::testFolder();
    parent::ProcessOptions process;
    process.program = ZQK_FRAME_TEST_APP;
    process.arguments = GetParam().args;
    process.workingDirectory = folder.string();
    // Logging is switched on for all cases. An empty log for help and version therefore means that
    // nothing was written, not that the log was off.
    process.environment["MZ_VOY_LOG_LEVEL"] = "6";
    process.environment["MZ_VOY_HANDSHAKE_SUFFIX"] = e2e::kSuffix;
    auto worker = parent::WorkerProcess::start(process);
    const auto status = worker.waitFor(kWait);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, GetParam().status);
    const std::string log = e2e::readLog(folder);
    if (GetParam().logLine == nullptr) {
        EXPECT_EQ(log, "");
    } else {
        EXPECT_NE(log.find(GetParam().logLine), std::string::npos) << log;
        // The closing line belongs to a worker that got as far as running. Its absence shows that
        // the bad arguments ended the process before that.
        EXPECT_EQ(log.find("Transvoy process finished"), std::string::npos);
    }
}

// Help and version end with 0, wrong usage with 1, unlike the -1 of a failed handshake. The pid
// 4294967296 is 2^32: cut to 32 bits it would become 0, a value the worker accepts as a parent
// pid, so it has to be refused and not wrapped.
INSTANTIATE_TEST_SUITE_P(
    Arguments, FrameCommandLine,
    ::testing::Values(CommandLine{"help", {"-h"}, 0, nullptr}, CommandLine{"longHelp", {"--help"}, 0, nullptr},
                      CommandLine{"version", {"--version"}, 0, nullptr}, CommandLine{"nothing", {}, 1, "error: "},
                      CommandLine{"pidInNextArgument",
                                  {"-p", "812", "-t=7"},
                                  1,
                                  "error: Couldn't find delimiter for this argument! for arg Argument: -p (--pid)"},
                      CommandLine{"missingTask", {"-p=812"}, 1, "for arg "},
                      CommandLine{"missingPid", {"-t=7"}, 1, "error: "},
                      CommandLine{"pidNotANumber", {"-p=abc", "-t=7"}, 1, "error: "},
                      CommandLine{"pidBeyond32Bits", {"-p=4294967296", "-t=7"}, 1, "error: "},
                      CommandLine{"unknownFlag", {"-p=812", "-t=7", "-x=1"}, 1, "error: "},
                      CommandLine{"givenTwice", {"-p=812", "-p=813", "-t=7"}, 1, "error: "},
                      CommandLine{"emptyTask", {"-p=812", "-t="}, 1, "error: "},
                      CommandLine{"taskWithSlash",
                                  {"-p=812", "-t=a/b"},
                                  1,
                                  "error: Task ID must not be empty nor hold a path separator, \"..\" or NUL "
                                  "for arg Argument: -t (--task)"},
                      CommandLine{"taskWithBackslash", {"-p=812", "-t=a\\b"}, 1, "Task ID must not be empty"},
                      CommandLine{"taskWithDots", {"-p=812", "--task=.."}, 1, "Task ID must not be empty"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LogLevel {
    const char* name;
    std::optional<std::string> value;
    bool logs;
    bool details;  // level-5 lines written
};
void PrintTo(const LogLevel& p, std::ostream* os) { *os << p.name; }

class FrameLogLevel : public ::testing::TestWithParam<LogLevel> {};

// The level may change only what is logged: handshake, echo and exit status must be the same in
// every case. Whether the log file exists is checked after the exit, and where no log is expected
// the file must not even be created.
TEST_P(FrameLogLevel, DecidesTheLogAndTheWorkerRunsNormally) {
    const auto folder = e2e::testFolder();
    auto options = e2e::sessionOptions(folder, GetParam().name, nullptr);
    options.process.environment["MZ_VOY_LOG_LEVEL"] = GetParam().value;
    parent::ParentSession session(options);
    session.start();
    ASSERT_TRUE(session.handshake(kWait));
    EXPECT_EQ(session.command(L"echo x", kWait), std::wstring(L"echo:x"));
    session.close();
    expectExit(session, 0);
    EXPECT_EQ(std::filesystem::exists(folder / "zqk_ost.log"), GetParam().logs);
    if (GetParam().logs) {
        const std::string log = e2e::readLog(folder);
        EXPECT_NE(log.find("Transvoy process finished with status 0"), std::string::npos);
        // Both sides are truth values, so the line has to be there at levels 5 and 6 and has to be
        // missing at level 4.
        EXPECT_EQ(log.find("Waiting for command...") != std::string::npos, GetParam().details);
    }
}

// 4294967301 is 2^32 + 5 and would turn into level 5 if it were cut to 32 bits; it must count as
// no level. A number with a tail is taken up to the tail, so "5x" is 5, and leading blanks and a
// plus sign are accepted.
INSTANTIATE_TEST_SUITE_P(Levels, FrameLogLevel,
                         ::testing::Values(LogLevel{"unset", std::nullopt, false, false},
                                           LogLevel{"empty", std::string(), false, false},
                                           LogLevel{"zero", std::string("0"), false, false},
                                           LogLevel{"negative", std::string("-3"), false, false},
                                           LogLevel{"letters", std::string("abc"), false, false},
                                           LogLevel{"beyond32Bits", std::string("4294967301"), false, false},
                                           LogLevel{"milestones", std::string("4"), true, false},
                                           LogLevel{"fiveWithTail", std::string("5x"), true, true},
                                           LogLevel{"blankAndSign", std::string("  +6"), true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// No command is running and no close is sent, so the flag alone has to end the wait for commands,
// and it counts as a regular end.
TEST(FrameEndToEnd, InterruptionWhileIdleEndsWithZero) {
    const auto folder = e2e::testFolder();
    parent::ParentSession session(e2e::sessionOptions(folder, "idle"));
    session.start();
    ASSERT_TRUE(session.handshake(kWait));
    session.setInterruption(true);
    expectExit(session, 0);
    EXPECT_NE(e2e::readLog(folder).find("Transvoy process finished with status 0"), std::string::npos);
}

TEST(FrameEndToEnd, RecordsTravelInEnvelopesAndOtherTextsAreReadErrors) {
    const auto folder = e2e::testFolder();
    parent::ParentSession session(e2e::sessionOptions(folder, "typed"));
    session.start();
    ASSERT_TRUE(session.handshake(kWait));

    auto progress = std::make_shared<zqk::ExcProgress>();
    progress->setStage(L"Stufe \u00e4");
    // The worker returns the text without turning it into a record, so what is tested is the
    // parent's writing and reading of the envelope and the way through the queue in both
    // directions.
    session.sendObject(progress);
    const auto arrived = session.command(L"receive", kWait);  // the worker answers with the text it took
    ASSERT_TRUE(arrived.has_value());
    auto back = std::dynamic_pointer_cast<zqk::ExcProgress>(parent::readEnvelope(*arrived));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->stage(), L"Stufe \u00e4");

    // nextObject drains by itself; a text that is no envelope is the reader's error, and the
    // texts after it still come.
    EXPECT_EQ(session.command(L"send 2 40", kWait), std::wstring(L"sent"));
    // The first text begins with #0:, and # can't begin a JSON value, so the error must name
    // offset 0. Without the FAIL line a call that returned normally would pass unnoticed.
    try {
        session.nextObject(kWait);
        FAIL() << "a plain text was taken for an envelope";
    } catch (const zqk::JsonReadError& error) {
        EXPECT_NE(std::string(error.what()).find("JSON parse error at offset 0"), std::string::npos) << error.what();
    }
    const auto second = session.nextFromWorker(kWait);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->rfind(L"#1:", 0), 0u);
    // Both texts have been taken by now. An empty queue gives null after the wait, not an
    // exception.
    EXPECT_EQ(session.nextObject(100ms), nullptr);
    session.close();
    expectExit(session, 0);
}

TEST(FrameEndToEnd, InterruptionDuringACommandAnswersThenEnds) {
    const auto folder = e2e::testFolder();
    parent::ParentSession session(e2e::sessionOptions(folder, "busy"));
    session.start();
    ASSERT_TRUE(session.handshake(kWait));
    session.startDraining();
    // The command is posted without waiting for its result, because this thread has to raise the
    // interruption while the command is still running.
    session.post(L"wait-interruption");
    // Without waiting for this text the flag could be raised before the worker has taken the
    // command, and the test would meet the idle case instead.
    ASSERT_EQ(session.nextFromWorker(kWait), std::wstring(L"started"));  // the command runs
    session.setInterruption(true);
    // As the command was only posted, the result is fetched by hand: wait for its signal, then
    // read the text. It has to arrive although the worker is about to end.
    ASSERT_TRUE(session.objects().resSync.wait(10000));
    EXPECT_EQ(session.objects().res.str(), L"interrupted");
    expectExit(session, 0);
}

TEST(FrameEndToEnd, ParentPidZeroRunsWithoutWatchAndLogsTerminated) {
    const auto folder = e2e::testFolder();
    auto options = e2e::sessionOptions(folder, "pidZero");
    // Everything else in the session stays as usual, so handshake and close must work without a
    // parent pid.
    options.parentPid = 0;
    parent::ParentSession session(options);
    session.start();
    ASSERT_TRUE(session.handshake(kWait));
    session.close();
    expectExit(session, 0);
    const std::string log = e2e::readLog(folder);
    EXPECT_NE(log.find("] Terminated"), std::string::npos);
    EXPECT_NE(log.find("m_parentPid = 0"), std::string::npos);
}

struct Escaping {
    const char* name;
    const wchar_t* command;
    std::vector<const char*> lines;
};
void PrintTo(const Escaping& p, std::ostream* os) { *os << p.name; }

class FrameEscapingException : public ::testing::TestWithParam<Escaping> {};

// The command is posted because the test waits for the worker's end and not for an answer. An
// exception leaving the handler has to stop the command loop and still reach the closing line with
// -1.
TEST_P(FrameEscapingException, EndsTheLoopWithMinusOne) {
    const auto folder = e2e::testFolder();
    parent::ParentSession session(e2e::sessionOptions(folder, GetParam().name));
    session.start();
    ASSERT_TRUE(session.handshake(kWait));
    session.post(GetParam().command);
    expectExit(session, kMinusOne);
    const std::string log = e2e::readLog(folder);
    for (const char* line : GetParam().lines) EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_NE(log.find("Transvoy process finished with status -1"), std::string::npos);
}

// Each command throws another kind of exception, and the log lines tell which branch caught it.
// The interrupted exception ends with -1 here, whereas an interruption raised through the flag
// ends with 0.
INSTANTIATE_TEST_SUITE_P(
    Exceptions, FrameEscapingException,
    ::testing::Values(Escaping{"standard", L"throw std", {"std::exception: test handler failure", "Aborted."}},
                      Escaping{"sharedMemory", L"throw shared", {"SharedMemoryException: test shared failure"}},
                      Escaping{"interrupted", L"throw interrupted", {"Unknown exception: Command interrupted"}},
                      Escaping{"other", L"throw other", {"Unhandled exception was thrown, aborted."}}),
    [](const auto& info) { return std::string(info.param.name); });

// The parent dies while the worker waits for a command: killed and reaped, or left a zombie.
struct DeadParent {
    const char* name;
    // A killed process that nobody has waited for keeps its pid as a zombie, so a test for the
    // pid's existence would still find it. The worker has to take such a parent for dead too.
    bool reap;
};
void PrintTo(const DeadParent& p, std::ostream* os) { *os << p.name; }

class FrameDeadParent : public ::testing::TestWithParam<DeadParent> {};

// Three processes take part: this test starts a helper, the helper starts the worker and is then
// killed. The worker has to notice and abort without a command or a close.
TEST_P(FrameDeadParent, WorkerAbortsAndLogsTheLine) {
    // Orphans come to this process, so the test can wait for the worker.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const auto folder = e2e::testFolder();
    const std::wstring task = e2e::uniqueTask(GetParam().name);
    const auto pidFile = folder / "worker.pid";
    parent::ProcessOptions helper;
    helper.program = ZQK_FRAME_TEST_PARENT;
    helper.arguments = {ZQK_FRAME_TEST_APP, mp::wideToAnsi(task), pidFile.string(), folder.string()};
    helper.environment["MZ_VOY_HANDSHAKE_SUFFIX"] = e2e::kSuffix;
    auto parentProcess = parent::WorkerProcess::start(helper);

    const auto deadline = std::chrono::steady_clock::now() + kWait;
    // The helper writes the pid under another name and renames the file when it is complete, so
    // once the file exists it can be read whole. That also means the handshake has succeeded.
    while (!std::filesystem::exists(pidFile) && std::chrono::steady_clock::now() < deadline) {
        ASSERT_FALSE(parentProcess.poll().has_value()) << "the test parent ended early";
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(std::filesystem::exists(pidFile));
    const pid_t workerPid = std::stoi(mp::testing::readFile(pidFile));
    // The worker is the helper's child at this point. It can be waited for only after the helper's
    // death has passed it to this process.
    auto worker = parent::WorkerProcess::adopt(workerPid);

    const auto killed = std::chrono::steady_clock::now();
    parentProcess.kill(SIGKILL);
    // In the zombie case the wait is put off until the worker has been checked; waiting here would
    // remove the zombie.
    if (GetParam().reap) {
        ASSERT_TRUE(parentProcess.waitFor(kWait).has_value());
    }
    const auto status = worker.waitFor(kWait);
    ASSERT_TRUE(status.has_value()) << "the worker outlived its parent";
    EXPECT_FALSE(status->exited);
    EXPECT_EQ(status->signal, SIGABRT);
    // The watch polls every 10 ms; a loose bound tells it from a check made only between
    // commands (once a second).
    EXPECT_LT(std::chrono::steady_clock::now() - killed, 900ms);
    EXPECT_NE(e2e::readLog(folder).find("] Parent process was terminated. Terminating..."), std::string::npos)
        << "log:\n"
        << e2e::readLog(folder) << "worker output:\n"
        << mp::testing::readFile(folder / "worker.out");
    const pid_t parentPid = parentProcess.pid();
    // This collects the helper in the zombie case, after the checks that needed it unreaped.
    parentProcess.waitFor(kWait);

    // The killed parent could not remove its objects.
    const std::wstring base = std::to_wstring(parentPid) + L"-" + task;
    // The names are built from the parent's pid, the task and a suffix: pid 812 and task 7 would
    // give 812-7-cmd. All seven have to be removed here, since shared objects outlive the
    // processes that used them.
    for (const wchar_t* suffix : {L"-cmd", L"-cmd-sync", L"-res", L"-res-sync", L"-in", L"-out", L"-interruption"})
        mp::removeSharedObject(base + suffix);
}

INSTANTIATE_TEST_SUITE_P(Parents, FrameDeadParent,
                         ::testing::Values(DeadParent{"killed", true}, DeadParent{"zombie", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
