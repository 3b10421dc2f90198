#pragma once
// The worker's task pool. It owns no threads: tasks go to the kernel's worker threads (on
// which the modeller runs) when the engine module started them, and run at once on the
// calling thread otherwise. Which of the two is decided when the pool is built.
#include <functional>
#include <future>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace zqk {

class ThreadPool {
public:
    // Uses the kernel's worker pool when teskThreadPoolStarted is set now.
    ThreadPool();
    // Waits until every task has run.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // With kernel threads: queues the task; what it raises is logged ("Uncaught exception in
    // worker thread") and dropped. Inline: runs it now; what it raises reaches the caller.
    void enqueue(std::function<void()> task);

    // Runs the bound call as a task; the future carries its value or its exception, in both
    // modes. Inline, the future is ready when enqueueTask returns.
    template <class Callable, class... Args>
    auto enqueueTask(Callable&& callable, Args&&... args) {
        using Value = std::invoke_result_t<std::decay_t<Callable>, std::decay_t<Args>...>;
        auto task = std::make_shared<std::packaged_task<Value()>>(
            [call = std::forward<Callable>(callable), bound = std::make_tuple(std::forward<Args>(args)...)]() mutable {
                return std::apply(call, bound);
            });
        std::future<Value> future = task->get_future();
        enqueue([task] { (*task)(); });
        return future;
    }

    // Runs the bound call as a task without a future.
    template <class Callable, class... Args>
    void enqueueWork(Callable&& callable, Args&&... args) {
        enqueue([call = std::forward<Callable>(callable),
                 bound = std::make_tuple(std::forward<Args>(args)...)]() mutable { std::apply(call, bound); });
    }

    // Blocks until every task queued so far has run. Nothing to wait for inline.
    void wait();
    // True when tasks go to the kernel's worker threads.
    bool usesKernelThreads() const { return m_impl != nullptr; }

    class Impl;

private:
    Impl* m_impl = nullptr;  // kernel memory; freed through the kernel's allocator
};

}  // namespace zqk
