// The application in-process: command line, the running-application pointer, opening the
// task's objects, the parent test and the watch.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/frame/application.h"
#include "core/frame/encoding.h"
#include "core/frame/exceptions.h"
#include "core/frame/interruption.h"
#include "core/frame/logging.h"
#include "core/frame/shared_directory.h"
#include "core/frame/testing/test_names.h"
#include "mz_voy/testing/log_capture.h"
#include "os/process.h"

namespace {

namespace fs = std::filesystem;

// Builds the application on a command line of "-p=<pid> -t=<task>".
struct AppFixture {
    AppFixture(std::uint32_t pid, const std::wstring& taskId) : task(mp::wideToAnsi(taskId)) {
        // The pointers in argv lead into the strings of args, so args must be complete before they
        // are taken and must not change afterwards.
        args = {"frame", "-p=" + std::to_string(pid), "-t=" + task};
        for (auto& a : args) argv.push_back(a.data());
        // Ends argv with a null pointer, as main() receives it; make() leaves it out of the count,
        // so argc is 3.
        argv.push_back(nullptr);
    }
    // The application gets pointers into this fixture, to its arguments and its logger factory, so
    // the fixture must outlive it.
    std::unique_ptr<mp::Application> make() {
        return std::make_unique<mp::Application>(static_cast<int>(argv.size() - 1), argv.data(), &factory);
    }
    std::string task;
    std::vector<std::string> args;
    std::vector<char*> argv;
    mz_voy::testing::LogCapture logs;
    zqk::LoggerFactory factory;
};

// The seven objects of a task, made the way the parent makes them.
struct ParentObjects {
    // With queues set to false the "-in" and "-out" objects are left out, which makes an
    // application's init() fail part of the way through.
    ParentObjects(std::uint32_t pid, const std::wstring& task, bool queues = true) {
        const std::wstring base = std::to_wstring(pid) + L"-" + task;
        cmd.create(base + L"-cmd");
        cmdSync.create(base + L"-cmd-sync");
        res.create(base + L"-res");
        resSync.create(base + L"-res-sync");
        if (queues) {
            in.create(base + L"-in", 8, 256);
            out.create(base + L"-out", 8, 256);
        }
        interruption.create(base + L"-interruption");
    }
    mp::SharedString cmd, res;
    mp::SharedSynchronizer cmdSync, resSync;
    mp::MessageQueue in, out;
    mp::SharedAtomicVariable<bool> interruption;
};

// Gives the message of the SharedMemoryException that the operation throws, or "no exception", so
// one comparison checks both that it threw and what it said. Exceptions of other types pass
// through and fail the test.
std::wstring messageOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const mp::SharedMemoryException& e) {
        return e.message();
    }
    return L"no exception";
}

// The inner scope destroys the application before the second half, where the same static calls
// must throw because no application is running.
TEST(Application, RunningApplicationIsClearedWhenDestroyed) {
    AppFixture fixture(812, L"7");
    {
        auto app = fixture.make();
        EXPECT_EQ(mp::Application::s_instance.load(), app.get());
        EXPECT_FALSE(mp::isInterrupted());
        EXPECT_NO_THROW(mp::checkInterruption());
        EXPECT_EQ(app->parentPid(), 812u);
        EXPECT_EQ(app->taskId(), L"7");
    }
    EXPECT_EQ(mp::Application::s_instance.load(), nullptr);
    const std::wstring expected = L"IHandler was not initialized correctly";
    EXPECT_EQ(messageOf([] { mp::checkInterruption(); }), expected);
    EXPECT_EQ(messageOf([] { (void)mp::isInterrupted(); }), expected);
    EXPECT_EQ(messageOf([] { (void)mp::Application::inQueue(); }), expected);
    EXPECT_EQ(messageOf([] { (void)mp::Application::outQueue(); }), expected);
}

TEST(Application, ParseWritesItsDetailLines) {
    // The accented letter goes onto the command line as the UTF-8 bytes c3 a9 and must appear in
    // the log as the same two bytes.
    AppFixture fixture(812, L"t\u00e9");
    auto app = fixture.make();
    EXPECT_EQ(fixture.logs.count(5, "m_parentPid = 812"), 1u);
    EXPECT_EQ(fixture.logs.count(5, "m_taskId = t\xc3\xa9"), 1u);
    EXPECT_EQ(fixture.logs.count(5, "Command line arguments were parsed successfully"), 1u);
}

TEST(Application, InitOpensTheSevenObjectsInOrder) {
    // A made-up parent id between 4000000 and 4099999 that goes into the object names; a test
    // process with id 123456 gives 4023456.
    const std::uint32_t pid = 4000000 + static_cast<std::uint32_t>(::getpid() % 100000);
    const std::wstring task = mp::testing::uniqueName(L"init");
    ParentObjects objects(pid, task);
    AppFixture fixture(pid, task);
    auto app = fixture.make();
    ASSERT_TRUE(app->init());
    const std::string base = std::to_string(pid) + "-" + mp::wideToAnsi(task);
    // Only the lines that announce an open are collected, so other log lines may come between
    // them, but the order of the opens must match exactly.
    std::vector<std::string> opens;
    for (const auto& line : fixture.logs.lines())
        if (line.text.rfind("Initialization ", 0) == 0) opens.push_back(line.text);
    const std::vector<std::string> expected = {
        "Initialization SharedBuffer<char> with name = \"" + base + "-cmd\"... ",
        "Initialization SharedSynchronizer with name = \"" + base + "-cmd-sync\"... ",
        "Initialization SharedBuffer<char> with name = \"" + base + "-res\"... ",
        "Initialization SharedSynchronizer with name = \"" + base + "-res-sync\"... ",
        "Initialization MessageQueue with name = \"" + base + "-in\"... ",
        "Initialization MessageQueue with name = \"" + base + "-out\"... ",
        "Initialization SharedVariable<bool> with name = \"" + base + "-interruption\"... "};
    EXPECT_EQ(opens, expected);
    // The application reaches the parent's queues.
    objects.in.send(L"to worker");
    std::wstring text;
    ASSERT_TRUE(mp::Application::inQueue().receive(text, 1000));
    EXPECT_EQ(text, L"to worker");
    mp::Application::outQueue().send(L"to parent");
    ASSERT_TRUE(objects.out.receive(text, 1000));
    EXPECT_EQ(text, L"to parent");
}

TEST(Application, InitFailsWhenAQueueIsMissing) {
    // Takes its ids from 4100000 upwards, apart from the range of the test above.
    const std::uint32_t pid = 4100000 + static_cast<std::uint32_t>(::getpid() % 100000);
    const std::wstring task = mp::testing::uniqueName(L"noqueue");
    ParentObjects objects(pid, task, false);
    AppFixture fixture(pid, task);
    auto app = fixture.make();
    EXPECT_FALSE(app->init());
    EXPECT_EQ(fixture.logs.count(2, "SharedMemoryException: "), 1u);
    // The objects opened before the failure were created by the parent; the worker removed none.
    EXPECT_TRUE(mp::removeSharedObject(std::to_wstring(pid) + L"-" + task + L"-cmd"));
}

// A /proc of the test's own making.
class FakeProc : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() / ("zqk-fake-proc-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        // This process needs an entry of its own, because the parent's start time is compared with
        // the worker's, here 1000.
        writeStat(os::currentProcessId(), 'R', 1000);
        os::setProcRootForTesting(m_root.string());
    }
    void TearDown() override {
        os::setProcRootForTesting("");
        fs::remove_all(m_root);
    }
    // Writes a line laid out like /proc/<pid>/stat. The name holds spaces and a closing
    // parenthesis of its own, so a reader finds the state only by looking for the last ")" in the
    // line.
    void writeStat(std::uint32_t pid, char state, std::uint64_t start) {
        fs::create_directories(m_root / std::to_string(pid));
        std::ofstream out(m_root / std::to_string(pid) / "stat");
        out << pid << " (name with) spaces) " << state;
        // Fills fields 4 to 21 with their own numbers, so that the start time lands in field 22; a
        // reader that is off by one would get 21 or 0 instead.
        for (int field = 4; field <= 21; ++field) out << " " << field;
        out << " " << start << " 0 0\n";
    }
    fs::path m_root;
};

struct Parent {
    const char* name;
    char state;
    std::uint64_t start;  // the worker started at 1000
    bool alive;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const Parent& p, std::ostream* os) { *os << p.name; }

// FakeProc already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ParentTest : public FakeProc, public ::testing::WithParamInterface<Parent> {};

TEST_P(ParentTest, CountsAsAliveOnlyWhenRunningAndNotYounger) {
    constexpr std::uint32_t kParent = 4242;
    writeStat(kParent, GetParam().state, GetParam().start);
    AppFixture fixture(kParent, L"alive");
    auto app = fixture.make();
    EXPECT_EQ(app->isParentAlive(), GetParam().alive);
}

// A parent that started at 1001, after the worker, must be a later process that was given the same
// id, so it counts as gone. The same tick, 1000, still counts as alive. The states Z and X mean
// that the process has ended, however early it started.
INSTANTIATE_TEST_SUITE_P(Parents, ParentTest,
                         ::testing::Values(Parent{"older", 'S', 999, true}, Parent{"sameTick", 'R', 1000, true},
                                           Parent{"younger", 'S', 1001, false}, Parent{"zombie", 'Z', 10, false},
                                           Parent{"dead", 'X', 10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers three ways of having no parent: no entry in /proc, a stat line cut off before the closing
// parenthesis, and the process id 0.
TEST_F(FakeProc, MissingOrUnreadableParentIsGone) {
    AppFixture fixture(4343, L"gone");
    auto app = fixture.make();
    EXPECT_FALSE(app->isParentAlive());
    fs::create_directories(m_root / "4343");
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the next check reads it.
    std::ofstream(m_root / "4343" / "stat") << "4343 (cut";
    EXPECT_FALSE(app->isParentAlive());
    AppFixture zero(0, L"zero");
    EXPECT_FALSE(zero.make()->isParentAlive());
}

TEST_F(FakeProc, WatchAbortsWhenTheParentIsGone) {
    // A forked child appends to this process's log, where its last line is looked for.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::wstring task = mp::testing::uniqueName(L"watchdead");
    constexpr std::uint32_t kParent = 4444;
    // A zombie has an entry in /proc but counts as gone, so the watch ends the process.
    writeStat(kParent, 'Z', 10);
    mz_voy::testing::LogCapture log;
    // The block runs in a forked child, so it is the child that watchParent() ends while the test
    // goes on. What the child said is then checked through the log.
    EXPECT_DEATH(
        {
            AppFixture fixture(kParent, task);
            auto app = fixture.make();
            app->watchParent();
        },
        "");
    const auto lines = log.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().level, 5);
    EXPECT_THAT(lines.back().text, ::testing::HasSubstr("] Parent process was terminated. Terminating..."));
}

// The application with its objects open and its own process as the parent (same start time:
// alive), so the watch runs without ending the test.
class Watch : public ::testing::Test {
protected:
    Watch()
        : m_pid(os::currentProcessId()),
          m_task(mp::testing::uniqueName(L"watch")),
          m_objects(m_pid, m_task),
          m_fixture(m_pid, m_task),
          m_app(m_fixture.make()) {}
    // GoogleTest's ASSERT macros return from the function, which a constructor does not allow, so
    // init() is checked here.
    void SetUp() override { ASSERT_TRUE(m_app->init()); }
    // The order of these members matters. The id and the task are made first because the others
    // are built from them, and destruction runs backwards, so the application goes before the
    // fixture whose logger factory it uses and before the parent's objects.
    std::uint32_t m_pid;
    std::wstring m_task;
    ParentObjects m_objects;
    AppFixture m_fixture;
    std::unique_ptr<mp::Application> m_app;
};

// Runs the helper program through the shell and gives an empty text when it exits with zero, so a
// failure shows up as readable text in the comparison.
std::string probe(const std::string& args) {
    const std::string command = std::string(ZQK_SHM_PROBE) + " " + args;
    return std::system(command.c_str()) == 0 ? "" : "probe failed";
}

TEST_F(Watch, InterruptionFlagSetsTheStopFlag) {
    std::thread watch([this] { m_app->watchParent(); });
    // Nobody has set the flag yet, so this holds however far the watch thread has come.
    EXPECT_FALSE(m_app->stopRequested());
    m_objects.interruption.set(true);
    watch.join();  // the watch ends in the pass after it saw the flag
    EXPECT_TRUE(m_app->stopRequested());
    EXPECT_THROW(mp::checkInterruption(), mp::InterruptedException);
    EXPECT_TRUE(mp::isInterrupted());
}

TEST_F(Watch, FlagLockedByADeadParentCountsAsNotInterrupted) {
    const std::string flag = mp::wideToAnsi(m_objects.interruption.name());
    // The eight bytes follow the flag's layout: the value 01, three reserved bytes, then the four
    // bytes of the spin mutex, where a 1 means locked. Another process writes them, so no thread
    // here holds the lock.
    ASSERT_EQ(probe("write " + flag + " 0100000001000000"), "");  // true, but its lock is held forever
    std::thread watch([this] { m_app->watchParent(); });
    // Gives the watch time to run into the lock and log it before the checks.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(m_app->stopRequested());
    EXPECT_EQ(m_fixture.logs.count(2, "Interruption flag stayed locked"), 1u);  // once, not every pass
    ASSERT_EQ(probe("write " + flag + " 0100000000000000"), "");                // the lock comes free
    // The value was true all along and only the lock hid it, so the watch now sees the
    // interruption and ends; without that, join() would never return.
    watch.join();
    EXPECT_TRUE(m_app->stopRequested());
}

}  // namespace
