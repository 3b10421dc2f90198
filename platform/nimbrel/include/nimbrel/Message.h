#pragma once
// A message of the context's bus: what a messaging node emits and what connected
// clients receive.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace NB {

// One named parameter of a message: a text, or a buffer of raw bytes.
struct MessageParameter {
    enum class Kind { String, Buffer };
    std::string key;
    Kind kind = Kind::String;
    std::string bytes;  // the text, or the raw bytes of the buffer

    bool operator==(const MessageParameter&) const = default;
};

struct Message {
    std::string event;
    // Empty for a broadcast; otherwise a client id or a subscribed target such as
    // "A1$VORMX$changed".
    std::optional<std::string> target;
    std::vector<MessageParameter> parameters;

    bool operator==(const Message&) const = default;
};

}  // namespace NB
