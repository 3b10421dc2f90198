#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "nimbrel/BusClient.h"

namespace NB {

// Stand-in for a connected front end without a WebSocket: attach it to a context's bus and
// it records every message delivered to it, with its wire text.
class RecordingClient : public BusClient {
public:
    struct Delivery {
        Message message;
        std::string wireText;
    };

    void Deliver(const Message& message, const std::shared_ptr<const std::string>& wireText) override;
    std::vector<Delivery> Deliveries() const;

private:
    mutable std::mutex mutex_;
    std::vector<Delivery> deliveries_;
};

}  // namespace NB
