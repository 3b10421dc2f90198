#pragma once
// Stand-in for a messaging node: it emits events to the clients of its context's bus
// (WebSocket sessions of a hypervisor, or recording clients). A broadcast reaches every
// client; a targeted emit reaches the client of that id and the clients subscribed to that
// target. For tests it records every Emit call with its result, and Emit can be made to
// fail (FailEmitCall).
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "failplan/failure_plan.h"
#include "rqm/Parameters.h"

namespace NB::detail {
class ContextCore;
}

namespace Rqm {

struct EmitRecord {
    std::string event;
    std::optional<std::string> target;  // empty for the broadcast form
    Parameters parameters;
    int result = kOk;
    std::size_t receivers = 0;  // clients the event reached
};

class Node {
public:
    Node(std::shared_ptr<NB::detail::ContextCore> context, std::string poolName);

    // Broadcast. Returns kOk, or an error code; an event no client hears is still kOk.
    int Emit(const std::string& event, const Parameters& parameters);
    // To one target: a client id or a subscribed target such as "A1$VORMX$changed".
    int Emit(const std::string& event, const std::string& target, const Parameters& parameters);
    Parameters CreateParameters() const { return Parameters{}; }

    // The ids of the clients connected to the bus, in connection order.
    std::vector<std::string> GetConnectedClientIDs() const;
    const std::string& PoolName() const { return poolName_; }

    // Test records and failure injection.
    std::vector<EmitRecord> Emitted() const;
    void ClearEmitted();
    // The nth Emit call from now (1 = the next) fails with kInjectedFailure and reaches no one.
    void FailEmitCall(std::uint64_t nth) { emitFailures_.failCall(kEmitCall, nth); }

private:
    static constexpr const char* kEmitCall = "Emit";

    int DoEmit(const std::string& event, std::optional<std::string> target, const Parameters& parameters);

    std::shared_ptr<NB::detail::ContextCore> context_;
    std::string poolName_;
    failplan::FailurePlan emitFailures_;
    mutable std::mutex recordsMutex_;
    std::vector<EmitRecord> records_;
};

}  // namespace Rqm
