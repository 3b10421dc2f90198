#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "nimbrel/BusClient.h"
#include "nimbrel/Call.h"
#include "nimbrel/Message.h"

namespace NB::detail {

// The shared state behind a Context. Hypervisors and messaging nodes keep it alive, so a
// context destroyed before them leaves them working on a valid, empty bus.
class ContextCore {
public:
    bool Attach(const std::string& clientID, std::shared_ptr<BusClient> client);
    void Detach(const std::string& clientID);
    bool Subscribe(const std::string& clientID, const std::string& target, bool subscribe);
    std::vector<std::string> ClientIDs() const;
    std::size_t Publish(const Message& message);

    void SetCallHandler(CallHandler handler);
    std::shared_ptr<const CallHandler> GetCallHandler() const;

private:
    struct Entry {
        std::string id;
        std::shared_ptr<BusClient> client;
        std::set<std::string, std::less<>> targets;
    };

    mutable std::mutex mutex_;
    std::vector<Entry> clients_;  // in connection order
    std::shared_ptr<const CallHandler> handler_;
};

// How many hypervisors of this process run (Context::HasHypervisor).
std::atomic<int>& RunningHypervisors();

}  // namespace NB::detail
