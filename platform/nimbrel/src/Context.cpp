/*
 * Routes messages to connected clients and holds the handler for their remote calls. Clients
 * attach to a ContextCore under an id and may subscribe to targets; Publish picks its receivers
 * from that list. Context only forwards to the core, which others can share through Core() and so
 * keep alive after the Context is gone. One mutex guards the client list and the handler, and
 * clients are called after it is released, so a Deliver that calls back into the bus does not
 * deadlock.
 */
#include "nimbrel/Context.h"

#include <algorithm>
#include <atomic>

#include "nimbrel/detail/ContextCore.h"
#include "nimbrel/WireFormat.h"

namespace NB {
namespace detail {

std::atomic<int>& RunningHypervisors() {
    static std::atomic<int> count{0};
    return count;
}

// A second client under a connected id is refused, not swapped in. Detach and Subscribe depend on
// this: they act on the first entry with the id and stop there.
bool ContextCore::Attach(const std::string& clientID, std::shared_ptr<BusClient> client) {
    if (clientID.empty() || !client) {
        return false;
    }
    std::lock_guard lock(mutex_);
    auto same = [&](const Entry& e) { return e.id == clientID; };
    if (std::find_if(clients_.begin(), clients_.end(), same) != clients_.end()) {
        return false;
    }
    clients_.push_back(Entry{clientID, std::move(client), {}});
    return true;
}

void ContextCore::Detach(const std::string& clientID) {
    std::shared_ptr<BusClient> leaving;  // released outside the lock
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(clients_.begin(), clients_.end(), [&](const Entry& e) { return e.id == clientID; });
        if (it == clients_.end()) {
            return;
        }
        leaving = std::move(it->client);
        clients_.erase(it);
    }
}

// The result tells whether the client is known, not whether its targets changed: repeating a
// subscription or removing one that was not there still returns true.
bool ContextCore::Subscribe(const std::string& clientID, const std::string& target, bool subscribe) {
    if (target.empty()) {
        return false;
    }
    std::lock_guard lock(mutex_);
    auto it = std::find_if(clients_.begin(), clients_.end(), [&](const Entry& e) { return e.id == clientID; });
    if (it == clients_.end()) {
        return false;
    }
    if (subscribe) {
        it->targets.insert(target);
    } else {
        it->targets.erase(target);
    }
    return true;
}

std::vector<std::string> ContextCore::ClientIDs() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> ids;
    ids.reserve(clients_.size());
    for (const auto& e : clients_) {
        ids.push_back(e.id);
    }
    return ids;
}

// Receivers are copied under the lock and called without it. The copies keep a client alive if it
// is detached meanwhile, so a Deliver can still arrive after Detach has returned. Each entry is
// tested once: a client that also subscribed to its own id gets a message for that id one time and
// counts as one.
std::size_t ContextCore::Publish(const Message& message) {
    std::vector<std::shared_ptr<BusClient>> receivers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& e : clients_) {
            if (!message.target || e.id == *message.target || e.targets.count(*message.target) > 0) {
                receivers.push_back(e.client);
            }
        }
    }
    if (receivers.empty()) {
        return 0;
    }
    // Written once, shared by every session that sends it.
    auto wireText = std::make_shared<const std::string>(wire::EventFrame(message));
    for (const auto& r : receivers) {
        r->Deliver(message, wireText);
    }
    return receivers.size();
}

// An empty handler is stored as null, so a non-null handler_ can always be called.
void ContextCore::SetCallHandler(CallHandler handler) {
    auto shared = handler ? std::make_shared<const CallHandler>(std::move(handler)) : nullptr;
    std::lock_guard lock(mutex_);
    handler_ = std::move(shared);
}

std::shared_ptr<const CallHandler> ContextCore::GetCallHandler() const {
    std::lock_guard lock(mutex_);
    return handler_;
}

}  // namespace detail

Context::Context() : core_(std::make_shared<detail::ContextCore>()) {}
Context::~Context() = default;

bool Context::HasHypervisor() { return detail::RunningHypervisors().load() > 0; }

bool Context::AttachClient(const std::string& clientID, std::shared_ptr<BusClient> client) {
    return core_->Attach(clientID, std::move(client));
}

void Context::DetachClient(const std::string& clientID) { core_->Detach(clientID); }

bool Context::Subscribe(const std::string& clientID, const std::string& target) {
    return core_->Subscribe(clientID, target, true);
}

bool Context::Unsubscribe(const std::string& clientID, const std::string& target) {
    return core_->Subscribe(clientID, target, false);
}

std::vector<std::string> Context::GetClientIDs() const { return core_->ClientIDs(); }

std::size_t Context::Publish(const Message& message) { return core_->Publish(message); }

void Context::SetCallHandler(CallHandler handler) { core_->SetCallHandler(std::move(handler)); }

CallHandler Context::GetCallHandler() const {
    auto h = core_->GetCallHandler();
    return h ? *h : CallHandler{};
}

std::string Context::NewClientID() {
    // Atomic, so threads asking at the same moment get different numbers; incrementing before use
    // makes the first id end in 1.
    static std::atomic<unsigned long long> next{0};
    return "nb-client-" + std::to_string(++next);
}

}  // namespace NB
