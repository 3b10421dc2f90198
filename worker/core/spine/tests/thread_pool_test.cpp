#include "core/spine/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/spine/engine_module.h"
#include "mz_voy/testing/log_capture.h"
#include "tesk/modeller.h"
#include "tesk/test_hooks.h"
#include "tesk/thread_work.h"

namespace zqk {
namespace {

TEST(ThreadPoolInline, RunsEveryTaskOnTheCallingThreadAtOnce) {
    ASSERT_FALSE(teskThreadPoolStarted.load());
    auto pool = std::make_shared<ThreadPool>();
    EXPECT_FALSE(pool->usesKernelThreads());
    const auto caller = std::this_thread::get_id();
    std::thread::id ranOn;
    auto future = pool->enqueueTask(
        [&ranOn](int value) {
            ranOn = std::this_thread::get_id();
            return value * 2;
        },
        21);
    EXPECT_EQ(future.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(future.get(), 42);
    EXPECT_EQ(ranOn, caller);

    auto failing = pool->enqueueTask([] { throw std::runtime_error("kept in the future"); });
    EXPECT_THROW(failing.get(), std::runtime_error);
    EXPECT_THROW(pool->enqueue([] { throw std::logic_error("to the caller"); }), std::logic_error);
    EXPECT_THROW(pool->enqueueWork([](int) { throw std::logic_error("to the caller"); }, 1), std::logic_error);
    pool->wait();
}

// A kernel pool of three threads, started by the engine module as the first command would.
class ThreadPoolOnKernelThreads : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one hardware thread: no kernel pool";
        mz_voy::testing::logFile();
        tesk::testing::reset();
        ::setenv(kThreadsCountVariable, "3", 1);
        m_module = std::make_unique<QobOstQuarn>(true);
        ASSERT_TRUE(teskThreadPoolStarted.load());
    }
    void TearDown() override {
        m_module.reset();
        ::unsetenv(kThreadsCountVariable);
        tesk::testing::reset();
    }
    std::unique_ptr<QobOstQuarn> m_module;
};

TEST_F(ThreadPoolOnKernelThreads, TasksRunOnModellerThreadsWithFuturesThatCarryExceptions) {
    auto pool = std::make_shared<ThreadPool>();
    ASSERT_TRUE(pool->usesKernelThreads());
    std::vector<std::future<bool>> onKernel;
    for (int i = 0; i < 50; ++i) {
        onKernel.push_back(
            pool->enqueueTask([] { return thread_work_base::is_worker_thread() && is_modeler_started(); }));
    }
    auto failing = pool->enqueueTask([] { throw std::runtime_error("task failed"); });
    for (auto& future : onKernel) EXPECT_TRUE(future.get());
    // Every worker lets go of its task first, so the exception's last owner is this thread: its
    // reference counts live in the uninstrumented runtime, where the thread sanitizer cannot see
    // a release on a worker ordered after the read here.
    pool->wait();
    try {
        failing.get();
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "task failed");
    }
}

TEST_F(ThreadPoolOnKernelThreads, AFailingWorkItemIsLoggedAndOthersGoOn) {
    mz_voy::testing::LogCapture log;
    auto pool = std::make_shared<ThreadPool>();
    std::atomic<int> done{0};
    pool->enqueueWork([] { throw std::runtime_error("lost"); });
    pool->enqueueWork([] { throw 7; });  // not even a standard exception
    for (int i = 0; i < 20; ++i) pool->enqueueWork([&done] { ++done; });
    pool->wait();
    EXPECT_EQ(done.load(), 20);
    EXPECT_EQ(log.count("Uncaught exception in worker thread"), 2u);
}

TEST_F(ThreadPoolOnKernelThreads, TasksStartInOrderAndDestructionWaitsForAllOfThem) {
    std::mutex mutex;
    std::vector<int> started;
    std::atomic<int> finished{0};
    std::set<std::thread::id> threads;
    {
        auto pool = std::make_shared<ThreadPool>();
        for (int i = 0; i < 200; ++i) {
            pool->enqueueWork(
                [&](int index) {
                    {
                        std::lock_guard lock(mutex);
                        started.push_back(index);
                        threads.insert(std::this_thread::get_id());
                    }
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                    ++finished;
                },
                i);
        }
    }
    EXPECT_EQ(finished.load(), 200);
    ASSERT_EQ(started.size(), 200u);
    // Tasks are taken oldest first. A thread may be held up between taking a task and
    // recording it, so a task can be recorded late by any amount; but it can never be
    // recorded ahead of more older tasks than there are other threads holding one.
    const int holders = static_cast<int>(threads.size());
    for (std::size_t i = 0; i < started.size(); ++i) EXPECT_LT(started[i], static_cast<int>(i) + holders);
    EXPECT_FALSE(threads.count(std::this_thread::get_id()));
}

TEST_F(ThreadPoolOnKernelThreads, TasksMayEnqueueTasksAndWaitCoversThem) {
    auto pool = std::make_shared<ThreadPool>();
    std::atomic<int> leaves{0};
    for (int i = 0; i < 10; ++i) {
        pool->enqueueWork([pool, &leaves] {
            for (int j = 0; j < 10; ++j) pool->enqueueWork([&leaves] { ++leaves; });
        });
    }
    pool->wait();
    EXPECT_EQ(leaves.load(), 100);
}

TEST_F(ThreadPoolOnKernelThreads, ARefusedRunRequestStillRunsATask) {
    auto pool = std::make_shared<ThreadPool>();
    tesk::testing::failCall("thread_work_base::run", 1, 2);
    std::vector<std::future<int>> results;
    for (int i = 0; i < 5; ++i) results.push_back(pool->enqueueTask([](int v) { return v; }, i));
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(results[i].wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_EQ(results[i].get(), i);
    }
}

TEST_F(ThreadPoolOnKernelThreads, APoolBuiltBeforeThePoolStartedStaysInline) {
    m_module.reset();
    auto inlinePool = std::make_shared<ThreadPool>();
    m_module = std::make_unique<QobOstQuarn>(true);
    EXPECT_FALSE(inlinePool->usesKernelThreads());
    auto future = inlinePool->enqueueTask([] { return thread_work_base::is_worker_thread(); });
    EXPECT_FALSE(future.get());
}

}  // namespace
}  // namespace zqk
