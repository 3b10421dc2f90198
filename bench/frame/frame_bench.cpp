// The frame's two hot paths beside bare Boost.Interprocess doing the same transfer in the same
// run: a round trip through the two signals, and queue transfer of long texts (UTF-16
// conversion and chunking included). Peak heap of each side is reported per transfer, as a
// multiple of the text's UTF-16 size.
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>
#include <boost/interprocess/ipc/message_queue.hpp>
#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>
#include <boost/interprocess/sync/scoped_lock.hpp>
#include <boost/interprocess/sync/spin/condition.hpp>
#include <boost/interprocess/sync/spin/mutex.hpp>

#include "core/frame/encoding.h"
#include "core/frame/message_queue.h"
#include "core/frame/shared_atomic_variable.h"
#include "core/frame/shared_synchronizer.h"
#include "core/frame/testing/test_names.h"

// ---- heap accounting per side ------------------------------------------------------------

namespace {

// Byte counts for one side of a transfer. The counters are atomic because the sender's thread
// updates its side while the benchmark's thread resets and reads it.
struct HeapSide {
    std::atomic<long long> live{0};
    std::atomic<long long> peak{0};
    // The peak restarts from what is live now, not from zero, so peak minus the live count read at
    // the start gives the growth during one transfer.
    void reset() { peak.store(live.load()); }
    void add(long long bytes) {
        // fetch_add returns the count before the addition, hence the second addition: with 100
        // live and 50 added, it returns 100 and now is 150.
        const long long now = live.fetch_add(bytes) + bytes;
        long long seen = peak.load();
        // A failed exchange reloads seen with the current peak, so the loop ends as soon as
        // another thread has stored a value at least as high.
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
    }
};

HeapSide g_sender;
HeapSide g_receiver;
// Null means that this thread's allocations are not counted. A block is charged to the thread that
// allocates it and credited to the thread that frees it, which need not be the same side.
thread_local HeapSide* t_side = nullptr;

}  // namespace

// Replaces the global operator for the whole program, so allocations inside the libraries that go
// through it count too. A request for 0 bytes becomes 1, because malloc(0) may return null, which
// would be taken here for exhausted memory.
void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    if (t_side != nullptr) t_side->add(static_cast<long long>(malloc_usable_size(p)));
    return p;
}
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    // The size must be read before the block is freed. It is the usable size, as in operator new,
    // so an allocation and its release cancel out exactly.
    if (t_side != nullptr) t_side->add(-static_cast<long long>(malloc_usable_size(p)));
    std::free(p);
}
// Forwards to the unsized form, so that the bytes are subtracted once and by the same measure.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

namespace bip = boost::interprocess;
using SpinMutex = bip::ipcdetail::spin_mutex;
using SpinCondition = bip::ipcdetail::spin_condition;

std::wstring uniqueName(const char* label) { return mp::testing::uniqueName(mp::utf8ToWide(label)); }

// ---- signal round trip ---------------------------------------------------------------------
// The peer runs in a child process, as the parent and the worker do: two threads of one
// process would also contend for the process's mapping lock, which two processes never do.

// Runs `peer` in a forked child until the parent is done; the child ends with _exit.
template <class Peer>
pid_t startPeerProcess(Peer peer) {
    // The child works on a copy of the parent's memory: it can read names captured by reference,
    // but what it writes to ordinary variables does not reach the parent. Stop flags and signals
    // therefore have to live in shared memory.
    const pid_t pid = ::fork();
    if (pid == 0) {
        peer();
        ::_exit(0);
    }
    return pid;
}

void waitPeer(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// One iteration is a full round trip: ping wakes the peer, and its pong wakes this process. The
// three shared objects are created before the fork, so the peer finds them when it opens them by
// name.
void BM_SignalRoundTrip_Frame(benchmark::State& state) {
    const std::wstring pingName = uniqueName("ping");
    const std::wstring pongName = uniqueName("pong");
    const std::wstring stopName = uniqueName("stop");
    mp::SharedSynchronizer ping, pong;
    mp::SharedAtomicVariable<bool> stop;
    ping.create(pingName);
    pong.create(pongName);
    stop.create(stopName);
    const pid_t peer = startPeerProcess([&] {
        mp::SharedSynchronizer peerPing, peerPong;
        mp::SharedAtomicVariable<bool> peerStop;
        peerPing.open(pingName);
        peerPong.open(pongName);
        peerStop.open(stopName);
        while (true) {
            peerPing.wait(0);
            // Checked after each wake and before answering, so the final ping gets no pong.
            if (peerStop.get()) break;
            peerPong.notify();
        }
    });
    for (auto _ : state) {
        ping.notify();
        pong.wait(0);
    }
    // The flag has to be set before the last ping. The other way round, the peer could wake, still
    // read false, answer and wait again, and waitPeer would block.
    stop.set(true);
    ping.notify();
    waitPeer(peer);
}
BENCHMARK(BM_SignalRoundTrip_Frame)->UseRealTime();

// The same auto-reset signal over the same spin primitives, mapped once.
struct BareSignal {
    unsigned char signalled;
    unsigned char reserved[3];
    SpinMutex mutex;
    SpinCondition condition;

    // A notify that came first is not lost: the flag is already 1, so the wait is skipped.
    // Clearing the flag under the lock uses the signal up, and the next wait blocks until another
    // notify.
    void wait() {
        bip::scoped_lock<SpinMutex> lock(mutex);
        if (signalled == 0) condition.wait(lock);
        signalled = 0;
    }
    // The flag does not count: two notifies before a wait leave it at 1 and release one wait. The
    // strict alternation of ping and pong keeps that from mattering here.
    void notify() {
        bip::scoped_lock<SpinMutex> lock(mutex);
        signalled = 1;
        condition.notify_all();
    }
};

// Both directions and the stop flag sit in one block, so a single mapping gives a process
// everything it needs.
struct BareSignals {
    BareSignal ping;
    BareSignal pong;
    std::atomic<bool> stop;
};

void BM_SignalRoundTrip_BareBoost(benchmark::State& state) {
    const std::string name = mp::wideToAnsi(uniqueName("bare"));
    bip::shared_memory_object object(bip::create_only, name.c_str(), bip::read_write);
    // A new shared memory object has size zero and must be given its length before it is mapped.
    object.truncate(sizeof(BareSignals));
    bip::mapped_region region(object, bip::read_write);
    // The empty parentheses value-initialize the block, so both signals start unsignalled and stop
    // starts false. This has to be done before the fork, or the peer could use the primitives
    // before they exist.
    auto* signals = new (region.get_address()) BareSignals();
    // The child inherits the shared mapping at the same address, so the captured pointer works
    // there and both processes see each other's writes.
    const pid_t peer = startPeerProcess([&] {
        while (true) {
            signals->ping.wait();
            if (signals->stop.load()) break;
            signals->pong.notify();
        }
    });
    for (auto _ : state) {
        signals->ping.notify();
        signals->pong.wait();
    }
    signals->stop.store(true);
    signals->ping.notify();
    waitPeer(peer);
    bip::shared_memory_object::remove(name.c_str());
}
BENCHMARK(BM_SignalRoundTrip_BareBoost)->UseRealTime();

// The bare signal again, but mapped and unmapped around every wait and notify as the frame's
// handles do: what the mapping itself costs.
void BM_SignalRoundTrip_BareBoostMappedPerOperation(benchmark::State& state) {
    const std::string name = mp::wideToAnsi(uniqueName("barepermap"));
    bip::shared_memory_object object(bip::create_only, name.c_str(), bip::read_write);
    object.truncate(sizeof(BareSignals));
    {
        // The scope unmaps the block right after construction. Its contents stay in the shared
        // memory object, and each later operation maps them anew.
        bip::mapped_region region(object, bip::read_write);
        new (region.get_address()) BareSignals();
    }
    // The region's destructor unmaps when the call returns, so the reference passed to the
    // operation must not be kept. A round trip costs four mappings: a notify and a wait on each
    // side.
    const auto withSignals = [&object](auto operation) {
        bip::mapped_region region(object, bip::read_write);
        operation(*static_cast<BareSignals*>(region.get_address()));
    };
    const pid_t peer = startPeerProcess([&] {
        bool stopped = false;
        while (!stopped) {
            // The stop flag is copied to a local while the block is still mapped, because the loop
            // condition reads it after the unmapping.
            withSignals([&](BareSignals& s) {
                s.ping.wait();
                stopped = s.stop.load();
            });
            if (!stopped) withSignals([](BareSignals& s) { s.pong.notify(); });
        }
    });
    for (auto _ : state) {
        withSignals([](BareSignals& s) { s.ping.notify(); });
        withSignals([](BareSignals& s) { s.pong.wait(); });
    }
    withSignals([](BareSignals& s) {
        s.stop.store(true);
        s.ping.notify();
    });
    waitPeer(peer);
    bip::shared_memory_object::remove(name.c_str());
}
BENCHMARK(BM_SignalRoundTrip_BareBoostMappedPerOperation)->UseRealTime();

// ---- queue transfer --------------------------------------------------------------------------

constexpr std::size_t kSlotBytes = 64 * 1024;  // M = 32768 units
constexpr std::size_t kSlotUnits = kSlotBytes / 2;
// The two longer sizes in queueSizes need more messages than this (64 pieces plus a header are
// already 65), so the sender blocks until the receiver drains the queue. Sending and receiving on
// one thread would hang.
constexpr std::size_t kSlots = 64;

// Runs one job at a time on its own thread, so the sender and the receiver are separate sides.
class SenderThread {
public:
    SenderThread() : m_thread([this] { loop(); }) {}
    // Quitting takes precedence over a waiting job: one that is already running is finished before
    // the join returns, one not yet picked up is dropped.
    ~SenderThread() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    // There is room for one waiting job, and a second post before the first is picked up would
    // replace it. Callers therefore wait for a job's effect, the built flag or the received text,
    // before they post again.
    void post(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_job = std::move(job);
        }
        m_cv.notify_all();
    }

private:
    void loop() {
        t_side = &g_sender;
        std::unique_lock<std::mutex> lock(m_mutex);
        while (true) {
            // The condition is tested before sleeping, so a job posted before the thread gets here
            // is still found.
            m_cv.wait(lock, [this] { return m_quit || m_job; });
            if (m_quit) return;
            auto job = std::move(m_job);
            // A moved-from std::function has an unspecified state, so it is emptied explicitly.
            // Otherwise the wait could take the old job for a new one.
            m_job = nullptr;
            // The job runs without the lock, so post can store the next one while this one is
            // finishing.
            lock.unlock();
            job();
            lock.lock();
        }
    }
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::function<void()> m_job;
    bool m_quit = false;
    // Declared last so that it starts last: the thread uses the mutex, the condition variable and
    // the flags at once.
    std::thread m_thread;
};

// The values run from 0x20 to 0x4E1F (i = 0 gives 32, i = 1 gives 7951, i = 3 wraps to 3821). That
// is below the surrogate range, so each wide character becomes exactly one UTF-16 unit and units
// is also the UTF-16 length.
std::wstring sampleText(std::size_t units) {
    std::wstring text(units, L'\0');
    for (std::size_t i = 0; i < units; ++i) text[i] = static_cast<wchar_t>(0x20 + (i * 7919) % 0x4E00);
    return text;
}

// A peak of 1.0 is one extra copy of the text in UTF-16. A copy in four-byte wide characters
// counts as 2.0.
void reportPeaks(benchmark::State& state, std::size_t utf16Bytes, long long senderPeak, long long receiverPeak) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * utf16Bytes));
    state.counters["sender_peak_x"] = static_cast<double>(senderPeak) / static_cast<double>(utf16Bytes);
    state.counters["receiver_peak_x"] = static_cast<double>(receiverPeak) / static_cast<double>(utf16Bytes);
}

void BM_QueueTransfer_Frame(benchmark::State& state) {
    const auto units = static_cast<std::size_t>(state.range(0));
    mp::MessageQueue owner;
    owner.create(uniqueName("mq"), kSlots, kSlotBytes);
    mp::MessageQueue worker;
    worker.open(owner.name());
    SenderThread sender;
    // The sender's text belongs to its side: built there before the first transfer.
    std::wstring text;
    std::atomic<bool> built{false};
    sender.post([&] {
        text = sampleText(units);
        // Setting the flag after the assignment also publishes the text: once the other thread
        // sees true, it can read the finished string.
        built = true;
    });
    while (!built.load()) std::this_thread::yield();
    long long senderPeak = 0, receiverPeak = 0;
    // The text is already live when each transfer's base is read, so the subtraction would hide
    // it. These bytes are added back to the sender's peak.
    const long long textBytes = static_cast<long long>(text.capacity() * sizeof(text[0]));
    // Counting for this thread starts here, after the queue has been set up.
    t_side = &g_receiver;
    for (auto _ : state) {
        g_sender.reset();
        g_receiver.reset();
        const long long receiverBase = g_receiver.live.load();
        const long long senderBase = g_sender.live.load();
        sender.post([&] { worker.send(text); });
        {
            // Declared inside the iteration, so each transfer starts with an empty string and its
            // buffer is released before the next base is taken.
            std::wstring received;
            owner.receive(received, -1);
            benchmark::DoNotOptimize(received.data());
            receiverPeak = std::max(receiverPeak, g_receiver.peak.load() - receiverBase);
        }
        // The highest single transfer is kept, not a mean.
        senderPeak = std::max(senderPeak, g_sender.peak.load() - senderBase + textBytes);
    }
    t_side = nullptr;
    reportPeaks(state, mp::utf16Length(text) * 2, senderPeak, receiverPeak);
}

// The bare library moving the same UTF-16 bytes: a header message, then slot-sized pieces,
// joined into one buffer on the receiving side.
void BM_QueueTransfer_BareBoost(benchmark::State& state) {
    const auto units = static_cast<std::size_t>(state.range(0));
    const std::string name = mp::wideToAnsi(uniqueName("baremq"));
    bip::message_queue queue(bip::create_only, name.c_str(), kSlots, kSlotBytes);
    SenderThread sender;
    std::u16string text;
    std::atomic<bool> built{false};
    sender.post([&] {
        text = mp::wideToUtf16(sampleText(units));
        built = true;
    });
    while (!built.load()) std::this_thread::yield();
    // Rounds up: 131072 units make 4 pieces, and one unit more would make 5.
    const std::size_t pieces = (text.size() + kSlotUnits - 1) / kSlotUnits;
    const std::u16string header = u"__package=" + mp::wideToUtf16(std::to_wstring(pieces));
    // Allocated before counting starts, so this reused buffer is not part of the receiver's peak.
    std::unique_ptr<char16_t[]> slot(new char16_t[kSlotUnits]);
    long long senderPeak = 0, receiverPeak = 0;
    const long long textBytes = static_cast<long long>(text.capacity() * sizeof(text[0]));
    t_side = &g_receiver;
    for (auto _ : state) {
        g_sender.reset();
        g_receiver.reset();
        const long long receiverBase = g_receiver.live.load();
        const long long senderBase = g_sender.live.load();
        sender.post([&] {
            // A text shorter than a slot goes without a header, while one of exactly a slot
            // already takes the header path. The receiver makes the same test on the same text,
            // and the two must agree or it would wait for the wrong number of messages.
            if (text.size() < kSlotUnits) {
                queue.send(text.data(), text.size() * 2, 100);
                return;
            }
            queue.send(header.data(), header.size() * 2, 100);
            for (std::size_t i = 0; i < pieces; ++i) {
                // The last piece carries what is left: 40000 units would go as 32768 and 7232.
                const std::size_t n = std::min(kSlotUnits, text.size() - i * kSlotUnits);
                queue.send(text.data() + i * kSlotUnits, n * 2, 100);
            }
        });
        {
            std::u16string received;
            bip::message_queue::size_type got = 0;
            unsigned int priority = 0;
            // This first message is either the whole text or the header, whose content is not read
            // because the number of pieces is known here. The buffer must hold a full slot, since
            // Boost refuses a smaller one.
            queue.receive(slot.get(), kSlotBytes, got, priority);
            if (text.size() < kSlotUnits) {
                received.assign(slot.get(), got / 2);
            } else {
                // Reserving the full length up front keeps append from reallocating, which would
                // hold the old and the new buffer at once and raise the measured peak.
                received.reserve(pieces * kSlotUnits);
                for (std::size_t i = 0; i < pieces; ++i) {
                    queue.receive(slot.get(), kSlotBytes, got, priority);
                    received.append(slot.get(), got / 2);
                }
            }
            benchmark::DoNotOptimize(received.data());
            receiverPeak = std::max(receiverPeak, g_receiver.peak.load() - receiverBase);
        }
        senderPeak = std::max(senderPeak, g_sender.peak.load() - senderBase + textBytes);
    }
    t_side = nullptr;
    reportPeaks(state, text.size() * 2, senderPeak, receiverPeak);
    // The queue's name would otherwise outlive the process.
    bip::message_queue::remove(name.c_str());
}

// Half a slot, 4 and 64 slots, and 64 Mi units (128 MiB of UTF-16).
void queueSizes(benchmark::internal::Benchmark* b) {
    // Of the four sizes, this one alone fits a single message. The others measure the header and
    // the pieces as well.
    b->Arg(kSlotUnits / 2)
        ->Arg(4 * kSlotUnits)
        ->Arg(64 * kSlotUnits)
        ->Arg(2048 * kSlotUnits)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_QueueTransfer_Frame)->Apply(queueSizes);
BENCHMARK(BM_QueueTransfer_BareBoost)->Apply(queueSizes);

}  // namespace
