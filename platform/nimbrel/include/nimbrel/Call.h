#pragma once
// The seam between WebSocket sessions and the library that serves remote calls.
// A session's call request is handed to the context's call handler on the hypervisor's
// single dispatch thread; the handler answers through the CallReply, now or later, from
// any thread.
#include <functional>
#include <memory>
#include <string>

namespace NB {

enum class CallKind {
    ObjectFunction,   // a function of the remote object (namespace, object ID)
    RemoteFunction,   // a remote function registered under a namespace
    LibraryFunction,  // a function of a library
};

struct CallRequest {
    CallKind kind = CallKind::ObjectFunction;
    std::string scope;     // the namespace, or the library for LibraryFunction
    std::string objectID;  // only for ObjectFunction
    std::string function;
    std::string arguments;  // JSON text of an object; "{}" when the caller gave none
    std::string clientID;   // the session that asked
};

struct CallOutcome {
    bool ok = false;
    std::string result;  // JSON text of the result value; empty means null
    std::string error;   // why the call failed, when !ok

    static CallOutcome Success(std::string resultJSON);
    static CallOutcome Failure(std::string message, std::string resultJSON = {});
};

// The answer channel of one call. Copies share one state; only the first answer counts.
// When the last copy is dropped without an answer, the caller gets the failure
// "The call ended without a result", so a client never waits for a call no one answers.
class CallReply {
public:
    using Sink = std::function<void(const CallOutcome&)>;

    explicit CallReply(Sink sink);
    // Sends the outcome; returns false when an answer was already given.
    bool operator()(const CallOutcome& outcome) const;
    bool Answered() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

using CallHandler = std::function<void(const CallRequest&, const CallReply&)>;

inline constexpr const char* kCallEndedWithoutResult = "The call ended without a result";
inline constexpr const char* kNoCallHandler = "No call handler is registered";

}  // namespace NB
