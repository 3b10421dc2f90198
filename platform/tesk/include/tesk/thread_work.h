#pragma once
// The kernel's worker pool and the work objects it runs.
//
// Stands in for the kernel's pool of worker threads. thread_work_base::initialize starts
// `count` real threads; each runs the start hook once when it begins and the stop hook once
// when the pool terminates (the hooks normally start and stop the thread's modeller). A work
// object derived from thread_work_base is run on request: each run() queues one call of its
// process() on some worker thread, first come first served; sync() waits until every request
// of that object has completed. Without a running pool, run() calls process() at once on the
// calling thread, so no request is ever lost.
// Records for tests: the hooks' results (testing::poolRecord), whether the calling thread is
// a worker, and failures on demand for "thread_work_base::initialize" and
// "thread_work_base::run" (tesk/test_hooks.h).
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>

class thread_work_base {
public:
    using thread_hook = int (*)();

    thread_work_base() = default;
    thread_work_base(const thread_work_base&) = delete;
    thread_work_base& operator=(const thread_work_base&) = delete;
    // Waits for this object's pending requests. A derived class whose process() touches its
    // own members must call sync() in its own destructor, before those members go.
    virtual ~thread_work_base();

    // Starts the pool: `count` threads (at least 1), each calling `start_hook` first (may be
    // null). Answers 1 when every thread started and every start hook answered 1; 0 when the
    // pool was already running, the count is below 1, or a failure was injected (no pool
    // then). A thread whose start hook failed still serves requests.
    static int initialize(int count, thread_hook start_hook, thread_hook stop_hook);
    // Finishes every queued request, runs each thread's stop hook on that thread, joins the
    // threads. Does nothing when no pool runs. Must not be called from a worker thread.
    static void terminate();
    static bool is_running();
    static int thread_count();
    // True on a thread of the running pool.
    static bool is_worker_thread();

    // Queues one call of process(arg). Answers 1 when queued or run inline, 0 when refused
    // (injected failure; the request is then not made).
    int run(void* arg);
    // Blocks until every run request of this object has completed. Not from the object's own
    // process() (it would wait for itself).
    void sync();

protected:
    // The work function, called once per run request on a worker thread. Exceptions that
    // leave it are caught and counted by the pool (testing::poolRecord().escapedExceptions).
    virtual void process(void* arg) = 0;

private:
    friend class tesk_worker_pool;
    void complete();

    std::mutex m_mutex;
    std::condition_variable m_done;
    std::atomic<std::size_t> m_pending{0};
};

namespace tesk::testing {
struct PoolRecord {
    std::size_t threadsStarted = 0;     // threads that ran the start hook (since reset)
    std::size_t startHookFailures = 0;  // start hooks that answered other than 1
    std::size_t threadsStopped = 0;     // threads that ran the stop hook
    std::size_t stopHookFailures = 0;
    std::size_t escapedExceptions = 0;  // exceptions that left process()
};
PoolRecord poolRecord();
void resetPoolRecord();
}  // namespace tesk::testing
