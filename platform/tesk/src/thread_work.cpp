#include "tesk/thread_work.h"

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

#include "tesk/test_hooks.h"

namespace {
thread_local bool t_isWorker = false;
}  // namespace

// The one worker pool of the process.
class tesk_worker_pool {
public:
    static tesk_worker_pool& instance() {
        static tesk_worker_pool pool;
        return pool;
    }

    int initialize(int count, thread_work_base::thread_hook start, thread_work_base::thread_hook stop) {
        std::lock_guard life(m_lifeMutex);
        if (tesk::detail::shouldFail("thread_work_base::initialize")) {
            return 0;
        }
        if (m_running || count < 1) {
            return 0;
        }
        {
            std::lock_guard lock(m_mutex);
            m_stopping = false;
        }
        std::latch started(count);
        std::atomic<int> startFailures{0};
        m_threads.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            m_threads.emplace_back([this, start, stop, &started, &startFailures] {
                t_isWorker = true;
                const int answer = start ? start() : 1;
                {
                    std::lock_guard lock(m_recordMutex);
                    ++m_record.threadsStarted;
                    if (answer != 1) {
                        ++m_record.startHookFailures;
                        startFailures.fetch_add(1);
                    }
                }
                started.count_down();
                serve();
                const int stopped = stop ? stop() : 1;
                std::lock_guard lock(m_recordMutex);
                ++m_record.threadsStopped;
                if (stopped != 1) {
                    ++m_record.stopHookFailures;
                }
            });
        }
        started.wait();
        {
            std::lock_guard lock(m_mutex);
            m_running = true;
        }
        return startFailures.load() == 0 ? 1 : 0;
    }

    void terminate() {
        if (t_isWorker) {
            return;  // a worker cannot join itself; the pool stays up
        }
        std::lock_guard life(m_lifeMutex);
        {
            std::lock_guard lock(m_mutex);
            if (!m_running) {
                return;
            }
            m_stopping = true;
        }
        m_wake.notify_all();
        for (auto& thread : m_threads) {
            thread.join();
        }
        m_threads.clear();
        std::lock_guard lock(m_mutex);
        m_running = false;
        m_stopping = false;
    }

    bool isRunning() {
        std::lock_guard lock(m_mutex);
        return m_running;
    }

    int threadCount() {
        std::lock_guard lock(m_mutex);
        return m_running ? static_cast<int>(m_threads.size()) : 0;
    }

    // Queues the request; false when no pool takes it (the caller runs it inline). A sleeping
    // thread is woken only when no thread is awake to take the request: one that is looking
    // for work, or one already woken for an earlier request.
    bool post(thread_work_base* work, void* arg) {
        bool wake = false;
        {
            std::lock_guard lock(m_mutex);
            if (!m_running || m_stopping) {
                return false;
            }
            m_queue.push({work, arg});
            m_queued.store(m_queue.size(), std::memory_order_release);
            wake = wakeOneLocked();
        }
        if (wake) {
            m_wake.notify_one();
        }
        return true;
    }

    void execute(thread_work_base* work, void* arg) {
        try {
            work->process(arg);
        } catch (...) {
            std::lock_guard lock(m_recordMutex);
            ++m_record.escapedExceptions;
        }
        work->complete();
    }

    tesk::testing::PoolRecord record() {
        std::lock_guard lock(m_recordMutex);
        return m_record;
    }

    void resetRecord() {
        std::lock_guard lock(m_recordMutex);
        m_record = {};
    }

private:
    struct Request {
        thread_work_base* work;
        void* arg;
    };

    // First in, first out over storage that only grows, so a request costs no allocation.
    class RequestRing {
    public:
        bool empty() const { return m_size == 0; }
        std::size_t size() const { return m_size; }
        void push(Request request) {
            if (m_size == m_slots.size()) {
                grow();
            }
            m_slots[(m_head + m_size) & (m_slots.size() - 1)] = request;
            ++m_size;
        }
        Request pop() {
            const Request request = m_slots[m_head];
            m_head = (m_head + 1) & (m_slots.size() - 1);
            --m_size;
            return request;
        }

    private:
        void grow() {
            std::vector<Request> slots(m_slots.empty() ? 256 : 2 * m_slots.size());
            for (std::size_t i = 0; i < m_size; ++i) {
                slots[i] = m_slots[(m_head + i) & (m_slots.size() - 1)];
            }
            m_slots.swap(slots);
            m_head = 0;
        }
        std::vector<Request> m_slots;  // a power of two long
        std::size_t m_head = 0;
        std::size_t m_size = 0;
    };

    // Under m_mutex: whether a sleeping thread must be woken for the queued requests.
    bool wakeOneLocked() {
        if (m_sleepers > m_wakesPending && m_searching.load(std::memory_order_acquire) == 0 &&
            m_queue.size() > m_wakesPending) {
            ++m_wakesPending;
            return true;
        }
        return false;
    }

    // A thread that runs out of requests looks a little longer before it sleeps: requests
    // often come in bursts, and a sleep costs two system calls and a wake-up.
    bool searchBriefly() {
        m_searching.fetch_add(1, std::memory_order_acq_rel);
        bool found = false;
        for (int round = 0; round < kSearchRounds && !found; ++round) {
            found = m_queued.load(std::memory_order_acquire) != 0;
            if (!found) {
                pause();
            }
        }
        m_searching.fetch_sub(1, std::memory_order_acq_rel);
        return found;
    }

    static void pause() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#else
        std::this_thread::yield();
#endif
    }

    // Takes the next request, sleeping while there is none; false when the pool stops and
    // every queued request has been taken.
    bool take(Request& request) {
        for (;;) {
            bool wakeAnother = false;
            {
                std::unique_lock lock(m_mutex);
                if (m_queue.empty() && !m_stopping) {
                    lock.unlock();
                    if (!searchBriefly()) {
                        lock.lock();
                        // Every wake-up takes one pending notification, spurious ones too,
                        // so the count never stays above the notifications still on their way.
                        while (m_queue.empty() && !m_stopping) {
                            ++m_sleepers;
                            m_wake.wait(lock);
                            --m_sleepers;
                            if (m_wakesPending > 0) {
                                --m_wakesPending;
                            }
                        }
                    } else {
                        lock.lock();
                    }
                }
                if (m_queue.empty()) {
                    if (m_stopping) {
                        return false;
                    }
                    continue;  // another thread took it first
                }
                request = m_queue.pop();
                m_queued.store(m_queue.size(), std::memory_order_release);
                // More requests than awake threads: bring one more thread in, so a burst is
                // spread without the poster waking a thread for each request.
                wakeAnother = !m_queue.empty() && wakeOneLocked();
            }
            if (wakeAnother) {
                m_wake.notify_one();
            }
            return true;
        }
    }

    void serve() {
        Request request{};
        while (take(request)) {
            execute(request.work, request.arg);
        }
    }

    static constexpr int kSearchRounds = 256;

    std::mutex m_lifeMutex;  // serialises initialize and terminate
    std::mutex m_mutex;      // guards the queue, the flags and the sleeper counts
    std::condition_variable m_wake;
    RequestRing m_queue;
    std::atomic<std::size_t> m_queued{0};  // the queue's size, for threads searching unlocked
    std::atomic<int> m_searching{0};       // threads looking for work before they sleep
    std::size_t m_sleepers = 0;            // threads waiting on m_wake
    std::size_t m_wakesPending = 0;        // notifications sent that no sleeper has taken yet
    std::vector<std::thread> m_threads;
    bool m_running = false;
    bool m_stopping = false;
    std::mutex m_recordMutex;
    tesk::testing::PoolRecord m_record;
};

thread_work_base::~thread_work_base() { sync(); }

int thread_work_base::initialize(int count, thread_hook start_hook, thread_hook stop_hook) {
    return tesk_worker_pool::instance().initialize(count, start_hook, stop_hook);
}

void thread_work_base::terminate() { tesk_worker_pool::instance().terminate(); }

bool thread_work_base::is_running() { return tesk_worker_pool::instance().isRunning(); }

int thread_work_base::thread_count() { return tesk_worker_pool::instance().threadCount(); }

bool thread_work_base::is_worker_thread() { return t_isWorker; }

int thread_work_base::run(void* arg) {
    static tesk::detail::Checkpoint& checkpoint = tesk::detail::checkpoint("thread_work_base::run");
    if (tesk::detail::plannedFailure(checkpoint) != 0) {
        return 0;
    }
    m_pending.fetch_add(1, std::memory_order_relaxed);
    auto& pool = tesk_worker_pool::instance();
    if (!pool.post(this, arg)) {
        pool.execute(this, arg);
    }
    return 1;
}

void thread_work_base::sync() {
    // Always under the lock: the last completion still holds it while it notifies.
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_pending.load(std::memory_order_acquire) == 0; });
}

void thread_work_base::complete() {
    // Only the last completion takes the lock: a waiter in sync() cannot return, and the
    // object cannot go, before this thread has released it.
    std::size_t pending = m_pending.load(std::memory_order_relaxed);
    while (pending > 1) {
        if (m_pending.compare_exchange_weak(pending, pending - 1, std::memory_order_acq_rel)) {
            return;
        }
    }
    std::lock_guard lock(m_mutex);
    if (m_pending.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        m_done.notify_all();
    }
}

namespace tesk::testing {
PoolRecord poolRecord() { return tesk_worker_pool::instance().record(); }
void resetPoolRecord() { tesk_worker_pool::instance().resetRecord(); }
}  // namespace tesk::testing
