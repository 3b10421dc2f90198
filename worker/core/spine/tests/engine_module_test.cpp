/*
 * Tests the start and stop of the modeller, the engine and the kernel's thread pool, along with
 * the helpers for thread count, error text and result checks. The fixture resets the test hooks of
 * both libraries and clears the thread setting around each of its tests. Failures are forced by
 * naming a call to failCall, and outcomes are read from library state, call records and captured
 * log lines. The table-driven tests pass their inputs straight to the helpers, so they do not
 * depend on the machine.
 */
#include "core/spine/engine_module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "mz_voy/testing/log_capture.h"
#include "ostrel/connect/result.h"
#include "ostrel/quarn/system_init.h"
#include "ostrel/quarn/tesk_error.h"
#include "ostrel/test_hooks.h"
#include "tesk/modeller.h"
#include "tesk/test_hooks.h"
#include "tesk/thread_work.h"
#include "zqk_api/parasolid_format_support.h"

namespace zqk {
namespace {

class EngineModule : public ::testing::Test {
protected:
    // Resets before the test as well as after it, so counts and forced failures begin clean
    // whatever ran earlier in the process.
    void SetUp() override {
        mz_voy::testing::logFile();
        tesk::testing::reset();
        tesk::testing::resetPoolRecord();
        ostrel::testing::reset();
        ::unsetenv(kThreadsCountVariable);
    }
    void TearDown() override {
        ::unsetenv(kThreadsCountVariable);
        tesk::testing::reset();
        ostrel::testing::reset();
    }
};

struct CountCase {
    const char* setting;  // null: not set
    int expected;
    // Lines the log must contain; a null entry is skipped, so a case can ask for one or two.
    const char* lines[2];
};

class WorkerThreadCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(WorkerThreadCount, FollowsTheSettingWithinTheDefault) {
    mz_voy::testing::LogCapture log;
    // The default of 7 is passed in, so the expected values hold on any number of processors.
    EXPECT_EQ(workerThreadCount(7, GetParam().setting), GetParam().expected);
    for (const char* line : GetParam().lines) {
        if (line) {
            EXPECT_TRUE(log.has(line)) << line << "\n" << log.text();
        }
    }
}

// The cases lie on both sides of each limit: 0 and 7 are accepted, -2 and 8 are not. An empty
// setting is a failed parse and not the same as an unset one, so it logs other lines. "3x" and "
// +4" show what stoi lets through.
INSTANTIATE_TEST_SUITE_P(
    EightHardwareThreads, WorkerThreadCount,
    ::testing::Values(
        CountCase{nullptr, 7, {"MZ_VOY_THREADS_COUNT environment variable were not set, default value is: 7", nullptr}},
        CountCase{"0", 0, {"Initializing threads: 0", nullptr}},
        CountCase{"7", 7, {"Initializing threads: 7", nullptr}},
        CountCase{"-2",
                  7,
                  {"Invalid value of MZ_VOY_THREADS_COUNT environment variable: -2",
                   "Starting default number of threads: 7"}},
        CountCase{"abc",
                  7,
                  {"Failed to parse value of MZ_VOY_THREADS_COUNT environment variable: invalid stoi argument",
                   "Starting default number of threads: 7"}},
        CountCase{"",
                  7,
                  {"Failed to parse value of MZ_VOY_THREADS_COUNT environment variable: invalid stoi argument",
                   "Starting default number of threads: 7"}},
        CountCase{"99999999999",
                  7,
                  {"Failed to parse value of MZ_VOY_THREADS_COUNT environment variable: stoi argument out of range",
                   "Starting default number of threads: 7"}},
        CountCase{"8",
                  7,
                  {"MZ_VOY_THREADS_COUNT has a number of threads that much bigger than default: 8",
                   "Starting default number of threads: 7"}},
        CountCase{"3x", 3, {"Initializing threads: 3", nullptr}},
        CountCase{"  +4", 4, {"Initializing threads: 4", nullptr}}));

TEST_F(EngineModule, StartsAndStopsModellerAndEngineInOrder) {
    mz_voy::testing::LogCapture log;
    {
        QobOstQuarn module(false);
        EXPECT_TRUE(is_modeler_started());
        EXPECT_TRUE(QOBOstTeskSystemInitGuard::IsInitialized());
        // No threads were asked for, so neither the flag nor the kernel may report a pool.
        EXPECT_FALSE(module.usesThreads());
        EXPECT_FALSE(teskThreadPoolStarted.load());
        EXPECT_FALSE(thread_work_base::is_running());
        FileInfo info;
        ASSERT_TRUE(api_get_file_info(info).ok());
        EXPECT_STREQ(info.product_id(), "Transvoy for Morvisk");
        EXPECT_EQ(info.units(), 1.0);
    }
    EXPECT_FALSE(is_modeler_started());
    EXPECT_EQ(ostrel::testing::liveSystemInitGuards(), 0u);
    const std::string text = log.text();
    // Each search begins where the last line was found, so the loop checks the order and not just
    // the presence. After a miss the position is npos and the later searches fail as well.
    std::size_t at = 0;
    for (const char* line : {"Halvern TESK 3D Modeler started.", "Halvern TESK-based Ostrel Quarn started.",
                             "Halvern TESK-based Ostrel Quarn terminated.", "Halvern TESK 3D Modeler terminated."}) {
        at = text.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << "\n" << text;
    }
    // Covers the started, not started and terminated lines at once, as they all contain these
    // words.
    EXPECT_FALSE(log.has("thread pool"));
}

TEST_F(EngineModule, AModellerThatDoesNotStartLeavesNothingStarted) {
    tesk::testing::failCall("api_start_modeller");
    mz_voy::testing::LogCapture log;
    try {
        // Threads are asked for here, so the checks below also show that the constructor gave up
        // before it reached the pool.
        QobOstQuarn module(true);
        FAIL() << "the module started";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "failed to start TESK modeler.");
    }
    EXPECT_TRUE(log.has("Cannot initialize TESK : api_start_modeller() returned bad result"));
    EXPECT_FALSE(is_modeler_started());
    EXPECT_FALSE(thread_work_base::is_running());
    EXPECT_EQ(ostrel::testing::liveSystemInitGuards(), 0u);
    QobOstQuarn next(false);  // the next attempt starts
    EXPECT_TRUE(is_modeler_started());
}

TEST_F(EngineModule, AnEngineThatDoesNotStartStopsTheModellerAgain) {
    ostrel::testing::failCall("QOBOstTeskSystemInitGuard");
    // The engine's own exception type has to come through, which shows that the constructor passes
    // on what it caught after stopping the modeller.
    EXPECT_THROW(QobOstQuarn module(false), QOBOstTeskError);
    EXPECT_FALSE(is_modeler_started());
}

TEST_F(EngineModule, StartsTheKernelPoolWithItsHooksWhenAsked) {
    // The setting of 2 is accepted only if the default is at least 2. The default is one less than
    // the hardware threads, so at least three are needed.
    if (std::thread::hardware_concurrency() < 3) GTEST_SKIP() << "fewer than three hardware threads";
    ::setenv(kThreadsCountVariable, "2", 1);
    mz_voy::testing::LogCapture log;
    {
        QobOstQuarn module(true);
        EXPECT_TRUE(module.usesThreads());
        EXPECT_TRUE(teskThreadPoolStarted.load());
        EXPECT_EQ(thread_work_base::thread_count(), 2);
        // Counted by the pool record: two threads started and no start hook reported failure, so
        // teskThreadStart returned success on both.
        EXPECT_EQ(tesk::testing::poolRecord().threadsStarted, 2u);
        EXPECT_EQ(tesk::testing::poolRecord().startHookFailures, 0u);
    }
    EXPECT_FALSE(teskThreadPoolStarted.load());
    EXPECT_FALSE(thread_work_base::is_running());
    // Read after the module is gone, because the threads end in its destructor.
    EXPECT_EQ(tesk::testing::poolRecord().threadsStopped, 2u);
    EXPECT_EQ(tesk::testing::poolRecord().stopHookFailures, 0u);
    EXPECT_TRUE(log.has("Initializing threads: 2"));
    EXPECT_TRUE(log.has("Halvern TESK thread pool started."));
    EXPECT_TRUE(log.has("Halvern TESK thread pool terminated."));
}

TEST_F(EngineModule, NoKernelPoolBelowOneThreadOrWhenTheKernelRefuses) {
    ::setenv(kThreadsCountVariable, "0", 1);
    {
        // A count of 0 skips the kernel's initialize altogether. This holds on any machine: if 0
        // were above the default, the negative default would be used and start no pool either.
        QobOstQuarn module(true);
        EXPECT_FALSE(module.usesThreads());
        EXPECT_FALSE(teskThreadPoolStarted.load());
        EXPECT_FALSE(thread_work_base::is_running());
    }
    // With one hardware thread the default is 0, so a setting of 1 would be turned down and the
    // refusal tested below would never be reached.
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one hardware thread: no kernel pool";
    ::setenv(kThreadsCountVariable, "1", 1);
    tesk::testing::failCall("thread_work_base::initialize");
    mz_voy::testing::LogCapture log;
    {
        // The module must still be built when the kernel refuses the pool; only the use of threads
        // is given up.
        QobOstQuarn module(true);
        EXPECT_FALSE(module.usesThreads());
        EXPECT_FALSE(teskThreadPoolStarted.load());
    }
    EXPECT_TRUE(log.has("Halvern TESK thread pool failed to start; tasks run on the calling thread."));
    // The destructor must not terminate a pool that did not start, and this line would show that
    // it had.
    EXPECT_FALSE(log.has("Halvern TESK thread pool terminated."));
}

TEST_F(EngineModule, ThreadHooksAnswerTheModellersOutcome) {
    // The hooks are called directly on the test's thread, so their return values can be checked
    // without a pool.
    EXPECT_EQ(teskThreadStart(), 1);
    FileInfo info;
    ASSERT_TRUE(api_get_file_info(info).ok());
    EXPECT_STREQ(info.product_id(), "Transvoy for Morvisk");
    EXPECT_EQ(teskThreadStop(), 1);
    EXPECT_EQ(teskThreadStop(), 0);  // nothing left to stop
    tesk::testing::failCall("api_start_modeller");
    EXPECT_EQ(teskThreadStart(), 0);
    // One call comes from the successful start and one from the failed start, with the count at
    // zero after SetUp.
    EXPECT_EQ(tesk::testing::callCount("api_set_file_info"), 2u);  // also after a failed start
}

TEST_F(EngineModule, ModuleRecordAndParasolidMode) {
    auto info = QobOstModule::getModuleInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->getName(), L"Ostrel");
    // The version is put together from separate numbers: 2026, a space, then 1, 0 and 1 joined by
    // dots.
    EXPECT_EQ(info->getVersion(), L"2026 1.0.1");
    for (EParasolidMode mode : {eParasolidKernel, eParasolidKernelImportOnly, eParasolidDirect}) {
        ParasolidFormatSupport::setParasolidMode(mode);
        // The mode is changed between calls, so a value remembered from the first call would fail
        // here.
        EXPECT_EQ(QobOstModule::getParasolidMode(), mode);
    }
}

struct ErrorTextCase {
    int id;
    std::wstring request, advice, diagnostic;
    std::wstring text;
};

class EngineErrorText : public ::testing::TestWithParam<ErrorTextCase> {};

TEST_P(EngineErrorText, ListsTheLinesThatAreNotEmpty) {
    // The first three texts go into the error in the order request, advice, diagnostic; the last
    // is the whole expected output.
    const ErrorTextCase& c = GetParam();
    EXPECT_EQ(getEngineErrorText(QOBOstTeskError(c.id, c.request, c.advice, c.diagnostic)), c.text);
}

// The id line is there in every case, even for zero or a negative id, and each empty part drops
// its whole line. The last case gives lengths to the string constructor, since without them the
// text would already end at the NUL: "cut", the NUL and "off" make 7 characters, of which only
// "cut" may appear.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineErrorText,
    ::testing::Values(ErrorTextCase{42, L"", L"", L"", L"Error id: 42\n"},
                      ErrorTextCase{-7, L"Open file", L"", L"", L"Error id: -7\nDescription: Open file\n"},
                      ErrorTextCase{3, L"", L"Check the path", L"errno 2",
                                    L"Error id: 3\nAdvise: Check the path\nDiagnostic: errno 2\n"},
                      ErrorTextCase{0, L"R\u00e4d", L"A", L"D",
                                    L"Error id: 0\nDescription: R\u00e4d\nAdvise: A\nDiagnostic: D\n"},
                      // Copied up to the terminating NUL; a text that starts with one is empty.
                      ErrorTextCase{1, std::wstring(L"cut\0off", 7), std::wstring(L"\0x", 2), L"",
                                    L"Error id: 1\nDescription: cut\n"}));

TEST(CheckResult, ToleratesSuccessesAndBoxFailuresAndReportsOthers) {
    mz_voy::testing::logFile();
    {
        mz_voy::testing::LogCapture log;
        QOBIResult critical;
        critical.SetCriticity(QOBIResult::kCriticityCritical);
        // Criticity alone is no failure: the result passes although raise is true, and the prefix
        // goes unused.
        EXPECT_TRUE(checkResult(critical, "never logged: ", true));
        EXPECT_TRUE(log.has("Conversion result: critical error returned (QOBI_ERROR_CRITICAL)"));
        EXPECT_FALSE(log.has("never logged"));
    }
    {
        mz_voy::testing::LogCapture log;
        EXPECT_TRUE(
            checkResult(QOBIResult(QOBIResult::kCodeBoxTooBig, "big", QOBIResult::kCriticityFatal), "p: ", true));
        // Even a fatal result passes when its code is about the box size. Both lines are logged,
        // as the criticity is reported before the code is looked at.
        EXPECT_TRUE(log.has("Conversion result: fatal error returned (QOBI_ERROR_FATAL)"));
        EXPECT_TRUE(log.has("Conversion result: model size exceeds valid box (QOBI_E_BOX_TOO_BIG)"));
        EXPECT_TRUE(checkResult(QOBIResult(QOBIResult::kCodeBoxTooSmall, "small"), nullptr, true));
        EXPECT_TRUE(log.has("Conversion result: model size exceeds valid box (QOBI_E_BOX_TOO_SMALL)"));
    }
    {
        mz_voy::testing::LogCapture log;
        const QOBIResult failed(QOBIResult::kCodeFailed, "cannot read the file");
        EXPECT_FALSE(checkResult(failed, nullptr, false));
        // Without a prefix and without raise the message is dropped, and the false return is the
        // only sign of the failure.
        EXPECT_EQ(log.text(), "");
        EXPECT_FALSE(checkResult(failed, "Converting: ", false));
        EXPECT_TRUE(log.has("Converting: cannot read the file"));
        try {
            // The exception must carry the message of the result alone, with no prefix or code
            // added.
            checkResult(failed, nullptr, true);
            FAIL();
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "cannot read the file");
        }
    }
}

}  // namespace
}  // namespace zqk
