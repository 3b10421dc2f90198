#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "nimbrel/detail/ContextCore.h"
#include "nimbrel/Call.h"

namespace NB::detail {

// The one thread on which a hypervisor hands calls to the context's call handler, so the
// library behind it sees its calls one at a time.
class Dispatcher {
public:
    explicit Dispatcher(std::shared_ptr<ContextCore> context);
    ~Dispatcher();

    void Start();  // throws std::system_error when no thread can be made
    // False once stopping: the caller answers the call itself.
    bool Enqueue(CallRequest request, CallReply reply);
    // Drops the queued calls (their callers hear that the call ended without a result)
    // and joins the thread after the call in progress.
    void Stop();
    bool OnDispatchThread() const;

private:
    void Run();

    std::shared_ptr<ContextCore> context_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<CallRequest, CallReply>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace NB::detail
