// The worker's spine beside baselines in the same run:
// - a PING round trip through the real zqk_ost (command text written, parsed, handled,
//   result written and parsed) beside a bare round trip through two Boost.Interprocess
//   signals in shared memory;
// - the thread pool's overhead per task on the kernel's worker threads beside
//   boost::asio::thread_pool with the same number of threads.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>
#include <boost/interprocess/sync/scoped_lock.hpp>
#include <boost/interprocess/sync/spin/condition.hpp>
#include <boost/interprocess/sync/spin/mutex.hpp>

#include "core/frame/encoding.h"
#include "core/spine/engine_module.h"
#include "core/spine/thread_pool.h"
#include "parent/worker_client.h"

namespace {

namespace bip = boost::interprocess;

constexpr int kPoolThreads = 4;
constexpr int kTasksPerBatch = 1000;

// ---- PING round trip ----------------------------------------------------------------------

void BM_PingRoundTrip_RealWorker(benchmark::State& state) {
    parent::SessionOptions options;
    options.workerProgram = ZQK_OST;
    options.taskId = mp::utf8ToWide("bench" + std::to_string(::getpid()));
    options.handshakeSuffix = "5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a";
    options.process.environment["MZ_VOY_LOG_LEVEL"] = std::nullopt;
    parent::ParentSession session(options);
    session.start();
    if (!session.handshake()) {
        state.SkipWithError("handshake failed");
        return;
    }
    const std::wstring ping = parent::commandText(parent::pingCommand());
    for (auto _ : state) {
        auto text = session.command(ping, std::chrono::seconds(10));
        if (!text) {
            state.SkipWithError("no result");
            break;
        }
        zqk::Result result = parent::readResult(*text);
        benchmark::DoNotOptimize(result);
    }
    session.close();
    session.waitForExit(std::chrono::seconds(10));
}
BENCHMARK(BM_PingRoundTrip_RealWorker)->UseRealTime();

// The frame alone: the same round trip through the frame's test program, whose handler
// echoes the text without reading JSON. The difference to the PING above is the handler's.
void BM_EchoRoundTrip_FrameTestProgram(benchmark::State& state) {
    parent::SessionOptions options;
    options.workerProgram = ZQK_FRAME_TEST_APP;
    options.taskId = mp::utf8ToWide("benchecho" + std::to_string(::getpid()));
    options.handshakeSuffix = "5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a";
    options.process.environment["MZ_VOY_LOG_LEVEL"] = std::nullopt;
    parent::ParentSession session(options);
    session.start();
    if (!session.handshake()) {
        state.SkipWithError("handshake failed");
        return;
    }
    for (auto _ : state) {
        auto text = session.command(L"echo pong", std::chrono::seconds(10));
        if (!text) {
            state.SkipWithError("no result");
            break;
        }
        benchmark::DoNotOptimize(text);
    }
    session.close();
    session.waitForExit(std::chrono::seconds(10));
}
BENCHMARK(BM_EchoRoundTrip_FrameTestProgram)->UseRealTime();

// An auto-reset signal over Boost.Interprocess spin primitives, mapped once.
struct BareSignal {
    unsigned char signalled;
    bip::ipcdetail::spin_mutex mutex;
    bip::ipcdetail::spin_condition condition;
    void wait() {
        bip::scoped_lock<bip::ipcdetail::spin_mutex> lock(mutex);
        if (signalled == 0) condition.wait(lock);
        signalled = 0;
    }
    void notify() {
        bip::scoped_lock<bip::ipcdetail::spin_mutex> lock(mutex);
        signalled = 1;
        condition.notify_all();
    }
};

void BM_SignalRoundTrip_BareBoost(benchmark::State& state) {
    const std::string name = "zqkspinebench-" + std::to_string(::getpid());
    bip::shared_memory_object object(bip::create_only, name.c_str(), bip::read_write);
    object.truncate(2 * sizeof(BareSignal));
    bip::mapped_region region(object, bip::read_write);
    auto* signals = new (region.get_address()) BareSignal[2]();
    std::atomic<bool> stop{false};
    std::thread peer([&] {
        while (true) {
            signals[0].wait();
            if (stop.load()) break;
            signals[1].notify();
        }
    });
    for (auto _ : state) {
        signals[0].notify();
        signals[1].wait();
    }
    stop.store(true);
    signals[0].notify();
    peer.join();
    bip::shared_memory_object::remove(name.c_str());
}
BENCHMARK(BM_SignalRoundTrip_BareBoost)->UseRealTime();

// ---- thread pool overhead per task ----------------------------------------------------------

// The kernel's worker pool, started as the first multithreaded command would start it.
struct KernelPool {
    KernelPool() {
        ::setenv(zqk::kThreadsCountVariable, std::to_string(kPoolThreads).c_str(), 1);
        module = std::make_unique<zqk::QobOstQuarn>(true);
    }
    std::unique_ptr<zqk::QobOstQuarn> module;
};

KernelPool& kernelPool() {
    static KernelPool pool;
    return pool;
}

void BM_TaskOverhead_ThreadPoolWork(benchmark::State& state) {
    kernelPool();
    auto pool = std::make_shared<zqk::ThreadPool>();
    if (!pool->usesKernelThreads()) {
        state.SkipWithError("no kernel threads");
        return;
    }
    std::atomic<int> done{0};
    for (auto _ : state) {
        for (int i = 0; i < kTasksPerBatch; ++i) pool->enqueueWork([&done] { done.fetch_add(1, std::memory_order_relaxed); });
        pool->wait();
    }
    state.SetItemsProcessed(state.iterations() * kTasksPerBatch);
}
BENCHMARK(BM_TaskOverhead_ThreadPoolWork)->UseRealTime();

void BM_TaskOverhead_AsioPost(benchmark::State& state) {
    boost::asio::thread_pool pool(kPoolThreads);
    std::atomic<int> done{0};
    for (auto _ : state) {
        std::latch batch(kTasksPerBatch);
        for (int i = 0; i < kTasksPerBatch; ++i) {
            boost::asio::post(pool, [&done, &batch] {
                done.fetch_add(1, std::memory_order_relaxed);
                batch.count_down();
            });
        }
        batch.wait();
    }
    pool.join();
    state.SetItemsProcessed(state.iterations() * kTasksPerBatch);
}
BENCHMARK(BM_TaskOverhead_AsioPost)->UseRealTime();

void BM_TaskOverhead_ThreadPoolTaskWithFuture(benchmark::State& state) {
    kernelPool();
    auto pool = std::make_shared<zqk::ThreadPool>();
    std::vector<std::future<void>> futures;
    futures.reserve(kTasksPerBatch);
    for (auto _ : state) {
        futures.clear();
        for (int i = 0; i < kTasksPerBatch; ++i) futures.push_back(pool->enqueueTask([] {}));
        for (auto& future : futures) future.get();
    }
    state.SetItemsProcessed(state.iterations() * kTasksPerBatch);
}
BENCHMARK(BM_TaskOverhead_ThreadPoolTaskWithFuture)->UseRealTime();

void BM_TaskOverhead_AsioPackagedTask(benchmark::State& state) {
    boost::asio::thread_pool pool(kPoolThreads);
    std::vector<std::future<void>> futures;
    futures.reserve(kTasksPerBatch);
    for (auto _ : state) {
        futures.clear();
        for (int i = 0; i < kTasksPerBatch; ++i) {
            auto task = std::make_shared<std::packaged_task<void()>>([] {});
            futures.push_back(task->get_future());
            boost::asio::post(pool, [task] { (*task)(); });
        }
        for (auto& future : futures) future.get();
    }
    pool.join();
    state.SetItemsProcessed(state.iterations() * kTasksPerBatch);
}
BENCHMARK(BM_TaskOverhead_AsioPackagedTask)->UseRealTime();

}  // namespace
