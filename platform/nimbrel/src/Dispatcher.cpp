/*
 * Passes queued calls to the context's handler one at a time, in arrival order, on its own thread.
 * Enqueue adds a request with its reply, Run takes them out, and Stop sets stopping_, which
 * nothing resets, so later Enqueue calls return false.
 */
#include "Dispatcher.h"

#include <exception>
#include <string>

namespace NB::detail {

Dispatcher::Dispatcher(std::shared_ptr<ContextCore> context) : context_(std::move(context)) {}

Dispatcher::~Dispatcher() { Stop(); }

void Dispatcher::Start() {
    thread_ = std::thread([this] { Run(); });
}

bool Dispatcher::Enqueue(CallRequest request, CallReply reply) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return false;
        }
        queue_.emplace_back(std::move(request), std::move(reply));
    }
    wake_.notify_one();
    return true;
}

void Dispatcher::Stop() {
    std::deque<std::pair<CallRequest, CallReply>> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(queue_);
    }
    wake_.notify_one();
    dropped.clear();  // outside the lock: each dropped reply answers its caller
    if (thread_.joinable() && !OnDispatchThread()) {
        thread_.join();
    }
}

bool Dispatcher::OnDispatchThread() const { return thread_.get_id() == std::this_thread::get_id(); }

void Dispatcher::Run() {
    for (;;) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            return;
        }
        auto call = std::move(queue_.front());
        queue_.pop_front();
        // Released before the handler runs, so Enqueue need not wait for a long call.
        lock.unlock();

        // Fetched for each call, so a replaced handler serves the next one, while the pointer
        // keeps this one alive until it returns.
        auto handler = context_->GetCallHandler();
        if (!handler || !*handler) {
            call.second(CallOutcome::Failure(kNoCallHandler));
            continue;
        }
        try {
            (*handler)(call.first, call.second);
        } catch (const std::exception& e) {
            // Has no effect if the handler answered before it threw.
            call.second(CallOutcome::Failure(std::string("The call handler failed: ") + e.what()));
        } catch (...) {
            call.second(CallOutcome::Failure("The call handler failed"));
        }
    }
}

}  // namespace NB::detail
