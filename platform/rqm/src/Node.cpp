/*
 * Both Emit forms funnel into DoEmit, which validates the call, publishes it on the context's bus
 * and stores a record of the outcome, failed calls included.
 */
#include "rqm/Node.h"

#include "nimbrel/detail/ContextCore.h"

namespace Rqm {

Node::Node(std::shared_ptr<NB::detail::ContextCore> context, std::string poolName)
    : context_(std::move(context)), poolName_(std::move(poolName)) {}

int Node::Emit(const std::string& event, const Parameters& parameters) {
    return DoEmit(event, std::nullopt, parameters);
}

int Node::Emit(const std::string& event, const std::string& target, const Parameters& parameters) {
    // An empty target still arrives as a set optional, so it is rejected rather than turned into a
    // broadcast.
    return DoEmit(event, target, parameters);
}

int Node::DoEmit(const std::string& event, std::optional<std::string> target, const Parameters& parameters) {
    EmitRecord record{event, target, parameters, kOk, 0};
    // Tested first, so an injected failure takes precedence over an empty event or target.
    if (emitFailures_.checkpoint(kEmitCall)) {
        record.result = kInjectedFailure;
    } else if (event.empty()) {
        record.result = kInvalidEvent;
    } else if (target && target->empty()) {
        record.result = kInvalidTarget;
    } else {
        record.receivers = context_->Publish(NB::Message{event, std::move(target), parameters.Entries()});
    }
    // Read out before the record is moved into the list.
    int result = record.result;
    // Taken after Publish, so the bus is never called with this mutex held; concurrent emits are
    // recorded in the order they get here.
    std::lock_guard lock(recordsMutex_);
    records_.push_back(std::move(record));
    return result;
}

std::vector<std::string> Node::GetConnectedClientIDs() const { return context_->ClientIDs(); }

std::vector<EmitRecord> Node::Emitted() const {
    std::lock_guard lock(recordsMutex_);
    return records_;
}

void Node::ClearEmitted() {
    std::lock_guard lock(recordsMutex_);
    records_.clear();
}

}  // namespace Rqm
