#pragma once
#include <memory>
#include <string>

#include "nimbrel/Message.h"

namespace NB {

// A party connected to a context's bus: a WebSocket session of a hypervisor, or a
// RecordingClient in tests.
class BusClient {
public:
    virtual ~BusClient() = default;
    // Runs on the emitting thread, outside the bus lock. It must not block.
    // wireText is the message already written in the WebSocket wire format.
    virtual void Deliver(const Message& message, const std::shared_ptr<const std::string>& wireText) = 0;
};

}  // namespace NB
