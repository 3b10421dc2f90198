#pragma once
// The JSON frames between the hypervisor and its WebSocket clients (see the README).
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "nimbrel/Call.h"
#include "nimbrel/Message.h"

namespace NB::wire {

struct CallFrame {
    std::string idJSON;   // the caller's id, as JSON text, echoed in the answer
    CallRequest request;  // clientID is left empty; the session fills it
};

struct SubscribeFrame {
    std::string target;
    bool subscribe = true;  // false: unsubscribe
};

struct BadFrame {
    std::string idJSON;  // empty when the frame carried no usable id
    std::string error;
};

using ClientFrame = std::variant<CallFrame, SubscribeFrame, BadFrame>;

// Reads one text frame from a client. Never throws; a frame it cannot use gives a BadFrame.
ClientFrame ParseClientFrame(std::string_view text);

std::string HelloFrame(const std::string& clientID);
// The answer to a call. A result text that is not valid JSON turns the answer into a failure.
std::string ResultFrame(const std::string& idJSON, const CallOutcome& outcome);
std::string ErrorFrame(const std::string& idJSON, const std::string& error);
std::string EventFrame(const Message& message);

}  // namespace NB::wire
