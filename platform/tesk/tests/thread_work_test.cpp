/*
 * Tests the pool of worker threads that all thread_work_base objects share. initialize() starts
 * the threads, run() hands a request to a worker, which calls process(), sync() waits for the
 * object's requests, and terminate() finishes the queue and ends the threads. Without a pool,
 * run() calls process() on the calling thread. RecordingWork counts what happens inside process(),
 * and the pool's own record tells about threads, hooks and exceptions. As the pool is static, the
 * fixture ends it after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "tesk/modeller.h"
#include "tesk/test_hooks.h"
#include "tesk/thread_work.h"

namespace {

// A 0 from here makes initialize() return 0 and is counted in the pool record as a start hook
// failure.
int startModellerHook() { return api_start_modeller(0).ok() ? 1 : 0; }
int stopModellerHook() { return api_stop_modeller().ok() ? 1 : 0; }

// Records on which threads it ran, and whether the modeller ran there.
class RecordingWork : public thread_work_base {
public:
    // Waits before the counters, mutex and set are destroyed, as a queued request would still
    // write to them.
    ~RecordingWork() override { sync(); }

    std::atomic<int> runs{0};
    std::atomic<int> runsWithModeller{0};
    std::atomic<int> runsOnWorkers{0};
    std::mutex mutex;
    std::set<std::thread::id> threads;
    // The two switches are atomic because the test thread sets them while workers may read them.
    std::atomic<bool> raise{false};
    std::atomic<bool> slow{false};

protected:
    void process(void* arg) override {
        if (slow) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A non-null argument must point to a counter; it shows that what was given to run()
        // arrives in process().
        if (arg) {
            static_cast<std::atomic<int>*>(arg)->fetch_add(1);
        }
        runs.fetch_add(1);
        if (is_modeler_started()) {
            runsWithModeller.fetch_add(1);
        }
        if (is_worker_thread()) {
            runsOnWorkers.fetch_add(1);
        }
        {
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
        }
        // Comes last, so that a request that throws has already been counted as a run.
        if (raise) {
            throw std::runtime_error("task failed");
        }
    }
};

class ThreadWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        tesk::testing::reset();
        tesk::testing::resetPoolRecord();
    }
    void TearDown() override {
        // Ends the pool before the hooks are reset, so no worker is calling the modeller
        // meanwhile. Work objects are locals of the test body and are already gone by now.
        thread_work_base::terminate();
        tesk::testing::reset();
    }
};

TEST_F(ThreadWorkTest, RunsRequestsOnWorkerThreadsWithTheirModellers) {
    ASSERT_EQ(thread_work_base::initialize(3, startModellerHook, stopModellerHook), 1);
    EXPECT_TRUE(thread_work_base::is_running());
    EXPECT_EQ(thread_work_base::thread_count(), 3);
    EXPECT_FALSE(thread_work_base::is_worker_thread());
    RecordingWork work;
    std::atomic<int> argSeen{0};
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(work.run(&argSeen), 1);
    }
    work.sync();
    EXPECT_EQ(work.runs.load(), 200);
    EXPECT_EQ(argSeen.load(), 200);
    EXPECT_EQ(work.runsWithModeller.load(), 200) << "the start hook started each thread's modeller";
    EXPECT_EQ(work.runsOnWorkers.load(), 200);
    EXPECT_FALSE(work.threads.count(std::this_thread::get_id()));
    // An upper limit only: a fast worker may take many requests, and another may get none.
    EXPECT_LE(work.threads.size(), 3u);

    thread_work_base::terminate();
    EXPECT_FALSE(thread_work_base::is_running());
    EXPECT_EQ(thread_work_base::thread_count(), 0);
    // Read after terminate(), when the threads have ended and the stop count is final.
    const auto record = tesk::testing::poolRecord();
    EXPECT_EQ(record.threadsStarted, 3u);
    EXPECT_EQ(record.threadsStopped, 3u);
    EXPECT_EQ(record.startHookFailures, 0u);
    EXPECT_EQ(record.stopHookFailures, 0u);
}

TEST_F(ThreadWorkTest, TerminateFinishesQueuedRequestsFirst) {
    ASSERT_EQ(thread_work_base::initialize(2, startModellerHook, stopModellerHook), 1);
    RecordingWork work;
    work.slow = true;
    for (int i = 0; i < 20; ++i) {
        work.run(nullptr);
    }
    // There is no sync() before this. At 2 ms each, 20 requests on 2 threads need about 20 ms, so
    // many are still queued here, and a count of 20 shows that none was dropped.
    thread_work_base::terminate();
    EXPECT_EQ(work.runs.load(), 20);
}

TEST_F(ThreadWorkTest, WithoutAPoolRequestsRunInlineOnTheCaller) {
    ASSERT_TRUE(api_start_modeller(0).ok());
    RecordingWork work;
    EXPECT_EQ(work.run(nullptr), 1);
    // No sync() is needed, as the request ran inside the call.
    EXPECT_EQ(work.runs.load(), 1) << "ran before run() returned";
    EXPECT_EQ(work.threads, std::set<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(work.runsOnWorkers.load(), 0);
    api_stop_modeller();
}

TEST_F(ThreadWorkTest, AnExceptionInTheWorkFunctionIsContainedAndCounted) {
    ASSERT_EQ(thread_work_base::initialize(2, startModellerHook, stopModellerHook), 1);
    RecordingWork work;
    work.raise = true;
    for (int i = 0; i < 5; ++i) {
        work.run(nullptr);
    }
    work.sync();
    // Switched off only after sync(), so all five earlier requests throw. With the one that
    // follows, that makes 6 runs and 5 escaped exceptions.
    work.raise = false;
    work.run(nullptr);
    work.sync();
    EXPECT_EQ(work.runs.load(), 6) << "the pool goes on after a failing request";
    EXPECT_EQ(tesk::testing::poolRecord().escapedExceptions, 5u);
}

TEST_F(ThreadWorkTest, RefusedStarts) {
    EXPECT_EQ(thread_work_base::initialize(0, startModellerHook, stopModellerHook), 0);
    EXPECT_EQ(thread_work_base::initialize(-1, startModellerHook, stopModellerHook), 0);
    EXPECT_FALSE(thread_work_base::is_running());

    // Without a call number, the next call is the one that fails.
    tesk::testing::failCall("thread_work_base::initialize");
    EXPECT_EQ(thread_work_base::initialize(2, startModellerHook, stopModellerHook), 0);
    EXPECT_FALSE(thread_work_base::is_running());

    ASSERT_EQ(thread_work_base::initialize(1, startModellerHook, stopModellerHook), 1);
    // A second start neither replaces nor resizes the running pool, so the thread count stays at
    // 1.
    EXPECT_EQ(thread_work_base::initialize(4, startModellerHook, stopModellerHook), 0) << "already running";
    EXPECT_EQ(thread_work_base::thread_count(), 1);
}

TEST_F(ThreadWorkTest, AFailingStartHookIsReportedAndTheThreadStillServes) {
    tesk::testing::failCall("api_start_modeller", 1);
    // Here 0 does not mean that there is no pool: one start hook failed, but both threads run and
    // take requests. Callers need is_running() to tell this from a refused start, and must still
    // terminate the pool.
    EXPECT_EQ(thread_work_base::initialize(2, startModellerHook, stopModellerHook), 0);
    ASSERT_TRUE(thread_work_base::is_running());
    RecordingWork work;
    for (int i = 0; i < 50; ++i) {
        work.run(nullptr);
    }
    work.sync();
    EXPECT_EQ(work.runs.load(), 50);
    thread_work_base::terminate();
    const auto record = tesk::testing::poolRecord();
    EXPECT_EQ(record.startHookFailures, 1u);
    EXPECT_EQ(record.stopHookFailures, 1u) << "the thread without a modeller cannot stop one";
}

TEST_F(ThreadWorkTest, ARefusedRunRequestIsNotMade) {
    ASSERT_EQ(thread_work_base::initialize(1, startModellerHook, stopModellerHook), 1);
    RecordingWork work;
    // The second of the three requests is refused: run() returns 0 and process() is never called
    // for it, which leaves 2 runs.
    tesk::testing::failCall("thread_work_base::run", 2);
    EXPECT_EQ(work.run(nullptr), 1);
    EXPECT_EQ(work.run(nullptr), 0);
    EXPECT_EQ(work.run(nullptr), 1);
    work.sync();
    EXPECT_EQ(work.runs.load(), 2);
}

TEST_F(ThreadWorkTest, RequestsFromSeveralThreadsAndFromWorkItself) {
    ASSERT_EQ(thread_work_base::initialize(4, startModellerHook, stopModellerHook), 1);
    // A work object that, like a task enqueueing a task, asks for more runs from a worker.
    struct Chain : thread_work_base {
        std::atomic<int> runs{0};
        ~Chain() override { sync(); }
        void process(void* arg) override {
            runs.fetch_add(1);
            if (arg) {
                // Passes null so that the chain ends after one step; passing the argument on would
                // repeat without end. The follow-up is requested before this one returns, so
                // sync() has to wait for it too.
                run(nullptr);
            }
        }
    } chain;
    // Only its address matters, as a non-null argument that asks for a follow-up.
    int marker = 0;
    std::thread a([&] {
        for (int i = 0; i < 100; ++i) chain.run(&marker);
    });
    std::thread b([&] {
        for (int i = 0; i < 100; ++i) chain.run(nullptr);
    });
    a.join();
    b.join();
    chain.sync();
    // The first thread's 100 requests each add a follow-up, making 200, and the second thread's
    // 100 add none.
    EXPECT_EQ(chain.runs.load(), 300);
}

// Threads go to sleep between bursts; every burst must wake enough of them again, whether
// it is a single request or more requests than threads.
TEST_F(ThreadWorkTest, BurstsAfterIdlePausesAllRun) {
    for (const int threads : {1, 4}) {
        ASSERT_EQ(thread_work_base::initialize(threads, nullptr, nullptr), 1);
        RecordingWork work;
        int expected = 0;
        for (int burst = 0; burst < 40; ++burst) {
            // Every third burst is a single request. The others have 1 to 50, as the product is
            // taken before the remainder: burst 7 gives 1 + 49 = 50 and burst 10 gives 1 + 20 =
            // 21.
            const int requests = burst % 3 == 0 ? 1 : 1 + burst * 7 % 50;
            for (int i = 0; i < requests; ++i) {
                ASSERT_EQ(work.run(nullptr), 1);
            }
            expected += requests;
            work.sync();
            ASSERT_EQ(work.runs.load(), expected) << threads << " threads, burst " << burst;
            // The long pause gives the threads time to fall asleep; the short one lets the next
            // burst arrive while they may still be settling down.
            std::this_thread::sleep_for(std::chrono::microseconds(burst % 2 == 0 ? 2000 : 50));
        }
        // Needed in each round, since initialize() refuses to start while a pool is running.
        thread_work_base::terminate();
    }
}

TEST_F(ThreadWorkTest, TerminateIsANoOpWithoutAPoolAndThePoolRestarts) {
    thread_work_base::terminate();
    ASSERT_EQ(thread_work_base::initialize(2, startModellerHook, stopModellerHook), 1);
    thread_work_base::terminate();
    // Null hooks are accepted; the workers then run without a modeller.
    ASSERT_EQ(thread_work_base::initialize(2, nullptr, nullptr), 1);
    RecordingWork work;
    work.run(nullptr);
    work.sync();
    EXPECT_EQ(work.runsWithModeller.load(), 0) << "no hook, no modeller";
}

}  // namespace
