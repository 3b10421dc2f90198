/*
 * Stores a copy of each delivery under a mutex and hands out copies of the list; a null wire text
 * becomes an empty one.
 */
#include "nimbrel/RecordingClient.h"

namespace NB {

void RecordingClient::Deliver(const Message& message, const std::shared_ptr<const std::string>& wireText) {
    std::lock_guard lock(mutex_);
    deliveries_.push_back(Delivery{message, wireText ? *wireText : std::string{}});
}

std::vector<RecordingClient::Delivery> RecordingClient::Deliveries() const {
    std::lock_guard lock(mutex_);
    return deliveries_;
}

}  // namespace NB
