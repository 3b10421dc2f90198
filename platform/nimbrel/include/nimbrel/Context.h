#pragma once
// Stand-in for the experience kernel's context: it joins the messaging nodes made from it
// to the WebSocket sessions of the hypervisors made from it. It holds the bus of connected
// clients (ids in connection order, the targets each subscribed to) and the call handler
// that serves their remote calls.
#include <memory>
#include <string>
#include <vector>

#include "nimbrel/BusClient.h"
#include "nimbrel/Call.h"
#include "nimbrel/Message.h"

namespace NB {

namespace detail {
class ContextCore;
}

class Context {
public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // True while some hypervisor of this process runs (between a successful Start and Stop).
    static bool HasHypervisor();

    // Connects a client under an id; false when the id is empty or already connected.
    bool AttachClient(const std::string& clientID, std::shared_ptr<BusClient> client);
    // Disconnects it and drops its subscriptions; unknown ids are ignored.
    void DetachClient(const std::string& clientID);
    // Makes the client receive messages emitted to the target; false for an unknown client
    // or an empty target.
    bool Subscribe(const std::string& clientID, const std::string& target);
    bool Unsubscribe(const std::string& clientID, const std::string& target);
    // The ids of the connected clients, in connection order.
    std::vector<std::string> GetClientIDs() const;

    // Delivers a message: a broadcast reaches every client; a targeted message reaches the
    // client whose id is the target and every client subscribed to the target.
    // Returns how many clients received it.
    std::size_t Publish(const Message& message);

    // The handler that serves the remote calls of this context's sessions. An empty handler
    // makes every call fail with "No call handler is registered".
    void SetCallHandler(CallHandler handler);
    CallHandler GetCallHandler() const;

    // A fresh client id, unique in the process ("nb-client-1", "nb-client-2", ...).
    static std::string NewClientID();

    const std::shared_ptr<detail::ContextCore>& Core() const { return core_; }

private:
    std::shared_ptr<detail::ContextCore> core_;
};

}  // namespace NB
