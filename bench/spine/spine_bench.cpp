// The worker's spine beside baselines in the same run:
// - a PING round trip through the real zqk_ost (command text written, parsed, handled,
//   result written and parsed) beside a bare two-process PING with the same texts and
//   objects, mapped per operation as the frame maps them, and kept mapped; and beside a
//   bare round trip through two Boost.Interprocess signals in shared memory;
// - the thread pool's overhead per task on the kernel's worker threads beside
//   boost::asio::thread_pool with the same number of threads.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <future>
#include <stdexcept>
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

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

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

// ---- bare two-process PING ------------------------------------------------------------------
//
// The PING exchange with nothing of the frame: a forked peer process, the four objects of the
// exchange (command and result strings of exactly 8 + 2n bytes, two 20-byte signals), the
// same command and result texts written and parsed with RapidJSON. The PerOperation form maps
// and unmaps an object around every operation, as the frame must; the Kept form maps each
// object once and is the floor beneath both.

using WideDocument = rapidjson::GenericDocument<rapidjson::UTF32<wchar_t>>;
using WideBuffer = rapidjson::GenericStringBuffer<rapidjson::UTF32<wchar_t>>;
using WideWriter = rapidjson::Writer<WideBuffer, rapidjson::UTF32<wchar_t>, rapidjson::UTF32<wchar_t>>;

enum class Mapping { PerOperation, Kept };

// One named object of the bare exchange, mapped per operation or kept mapped.
class BareObject {
public:
    // Kept mapped, an object holds a whole page and keeps that size: a mapping cannot follow
    // the other side's resizing.
    static constexpr std::size_t kKeptBytes = 4096;

    // Opens the object; `size` not 0 also sets its size (the creating side).
    BareObject(const std::string& name, std::size_t size, Mapping mapping)
        : m_mapping(mapping), m_object(bip::open_or_create, name.c_str(), bip::read_write) {
        if (size != 0) m_object.truncate(static_cast<bip::offset_t>(m_mapping == Mapping::Kept ? kKeptBytes : size));
        if (m_mapping == Mapping::Kept) m_kept = bip::mapped_region(m_object, bip::read_write);
    }
    // Runs `work` on the object's bytes, after setting its size when `size` is not 0.
    template <class F>
    auto with(std::size_t size, F&& work) {
        if (m_mapping == Mapping::Kept) {
            if (size > kKeptBytes) throw std::length_error("text too long for the kept mapping");
            return work(static_cast<unsigned char*>(m_kept.get_address()));
        }
        bip::offset_t current = 0;
        m_object.get_size(current);
        if (size != 0 && static_cast<std::size_t>(current) != size) {
            m_object.truncate(static_cast<bip::offset_t>(size));
            current = static_cast<bip::offset_t>(size);
        }
        bip::mapped_region region(m_object, bip::read_write, 0, static_cast<std::size_t>(current));
        return work(static_cast<unsigned char*>(region.get_address()));
    }

private:
    Mapping m_mapping;
    bip::shared_memory_object m_object;
    bip::mapped_region m_kept;
};

void writeBareString(BareObject& object, const std::wstring& text) {
    const std::u16string units = mp::wideToUtf16(text);
    object.with(8 + 2 * units.size(), [&](unsigned char* bytes) {
        const std::uint64_t count = units.size();
        std::memcpy(bytes, &count, sizeof count);
        std::memcpy(bytes + 8, units.data(), 2 * units.size());
        return 0;
    });
}

std::wstring readBareString(BareObject& object) {
    return object.with(0, [](unsigned char* bytes) {
        std::uint64_t count = 0;
        std::memcpy(&count, bytes, sizeof count);
        std::u16string units(count, u'\0');
        std::memcpy(units.data(), bytes + 8, 2 * count);
        return mp::utf16ToWide(units);
    });
}

void notifyBare(BareObject& object) {
    object.with(0, [](unsigned char* bytes) {
        reinterpret_cast<BareSignal*>(bytes)->notify();
        return 0;
    });
}

void waitBare(BareObject& object) {
    object.with(0, [](unsigned char* bytes) {
        reinterpret_cast<BareSignal*>(bytes)->wait();
        return 0;
    });
}

std::wstring textOf(const WideDocument& document) {
    WideBuffer buffer;
    WideWriter writer(buffer);
    document.Accept(writer);
    return std::wstring(buffer.GetString(), buffer.GetSize() / sizeof(wchar_t));
}

// The worker's side: every command text is parsed and answered with the PING's result; a
// text that is no command ends the peer.
[[noreturn]] void serveBarePings(const std::string& base, Mapping mapping) {
    BareObject cmd(base + "-cmd", 0, mapping), cmdSync(base + "-cmd-sync", 0, mapping);
    BareObject res(base + "-res", 0, mapping), resSync(base + "-res-sync", 0, mapping);
    for (;;) {
        waitBare(cmdSync);
        const std::wstring command = readBareString(cmd);
        WideDocument parsed;
        parsed.Parse(command.c_str());
        if (parsed.HasParseError() || !parsed.IsObject() || !parsed.HasMember(L"type")) ::_exit(0);
        WideDocument result;
        result.SetObject();
        result.AddMember(L"code", 1, result.GetAllocator());
        result.AddMember(L"message", L"pong", result.GetAllocator());
        result.AddMember(L"finished", true, result.GetAllocator());
        writeBareString(res, textOf(result));
        notifyBare(resSync);
    }
}

void runBarePing(benchmark::State& state, Mapping mapping) {
    const std::string base = "zqkbareping-" + std::to_string(::getpid()) + (mapping == Mapping::Kept ? "k" : "m");
    const auto removeAll = [&] {
        for (const char* suffix : {"-cmd", "-cmd-sync", "-res", "-res-sync"})
            bip::shared_memory_object::remove((base + suffix).c_str());
    };
    removeAll();
    // Made zeroed before the peer starts, so neither side finds a half-made object.
    BareObject cmd(base + "-cmd", 8, mapping), cmdSync(base + "-cmd-sync", sizeof(BareSignal), mapping);
    BareObject res(base + "-res", 8, mapping), resSync(base + "-res-sync", sizeof(BareSignal), mapping);
    const pid_t peer = ::fork();
    if (peer == 0) serveBarePings(base, mapping);
    const std::wstring ping = parent::commandText(parent::pingCommand());
    for (auto _ : state) {
        writeBareString(cmd, ping);
        notifyBare(cmdSync);
        waitBare(resSync);
        WideDocument result;
        result.Parse(readBareString(res).c_str());
        if (!result.IsObject() || !result.HasMember(L"message")) state.SkipWithError("no result");
        benchmark::DoNotOptimize(result);
    }
    writeBareString(cmd, L"stop");
    notifyBare(cmdSync);
    int status = 0;
    ::waitpid(peer, &status, 0);
    removeAll();
}

void BM_PingRoundTrip_BareMappedPerOperation(benchmark::State& state) { runBarePing(state, Mapping::PerOperation); }
BENCHMARK(BM_PingRoundTrip_BareMappedPerOperation)->UseRealTime();

void BM_PingRoundTrip_BareKeptMapped(benchmark::State& state) { runBarePing(state, Mapping::Kept); }
BENCHMARK(BM_PingRoundTrip_BareKeptMapped)->UseRealTime();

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
        for (int i = 0; i < kTasksPerBatch; ++i)
            pool->enqueueWork([&done] { done.fetch_add(1, std::memory_order_relaxed); });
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
