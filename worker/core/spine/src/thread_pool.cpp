#include "core/spine/thread_pool.h"

#include "core/spine/engine_module.h"
#include "tesk/tesk_object.h"
#include "tesk/thread_work.h"
#include "zqk_api/log_line.h"

#include <deque>
#include <mutex>

namespace zqk {

// The work object the kernel runs: one run request per queued task, tasks taken oldest first.
class ThreadPool::Impl : public thread_work_base, public TESK_OBJECT {
public:
    ~Impl() override { sync(); }

    void enqueue(std::function<void()> task) {
        {
            std::lock_guard lock(m_mutex);
            m_tasks.push_back(std::move(task));
        }
        // One run request per task. A refused request would leave a task that nothing
        // ever runs (and a future that never gets ready), so the caller runs one instead.
        if (run(nullptr) != 1) process(nullptr);
    }

protected:
    void process(void*) override {
        std::function<void()> task;
        {
            std::lock_guard lock(m_mutex);
            if (m_tasks.empty()) return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        try {
            task();
        } catch (...) {
            LogLine(2) << "Uncaught exception in worker thread";
        }
    }

private:
    std::deque<std::function<void()>> m_tasks;
    std::mutex m_mutex;
};

ThreadPool::ThreadPool() {
    if (teskThreadPoolStarted.load()) m_impl = new Impl();
}

ThreadPool::~ThreadPool() {
    if (m_impl) {
        m_impl->sync();
        delete m_impl;
    }
}

void ThreadPool::enqueue(std::function<void()> task) {
    if (m_impl) {
        m_impl->enqueue(std::move(task));
    } else {
        task();
    }
}

void ThreadPool::wait() {
    if (m_impl) m_impl->sync();
}

}  // namespace zqk
