#include "tesk/thread_work.h"

#include <deque>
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

    // Queues the request; false when no pool takes it (the caller runs it inline).
    bool post(thread_work_base* work, void* arg) {
        {
            std::lock_guard lock(m_mutex);
            if (!m_running || m_stopping) {
                return false;
            }
            m_queue.push_back({work, arg});
        }
        m_wake.notify_one();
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

    void serve() {
        for (;;) {
            Request request{};
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
                if (m_queue.empty()) {
                    return;  // stopping, and every queued request has been taken
                }
                request = m_queue.front();
                m_queue.pop_front();
            }
            execute(request.work, request.arg);
        }
    }

    std::mutex m_lifeMutex;  // serialises initialize and terminate
    std::mutex m_mutex;      // guards the queue and the flags
    std::condition_variable m_wake;
    std::deque<Request> m_queue;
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
    if (tesk::detail::shouldFail("thread_work_base::run")) {
        return 0;
    }
    {
        std::lock_guard lock(m_mutex);
        ++m_pending;
    }
    auto& pool = tesk_worker_pool::instance();
    if (!pool.post(this, arg)) {
        pool.execute(this, arg);
    }
    return 1;
}

void thread_work_base::sync() {
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_pending == 0; });
}

void thread_work_base::complete() {
    std::lock_guard lock(m_mutex);
    if (--m_pending == 0) {
        m_done.notify_all();
    }
}

namespace tesk::testing {
PoolRecord poolRecord() { return tesk_worker_pool::instance().record(); }
void resetPoolRecord() { tesk_worker_pool::instance().resetRecord(); }
}  // namespace tesk::testing
