#include "nimbrel/Call.h"

#include <atomic>
#include <utility>

namespace NB {

CallOutcome CallOutcome::Success(std::string resultJSON) { return CallOutcome{true, std::move(resultJSON), {}}; }

CallOutcome CallOutcome::Failure(std::string message, std::string resultJSON) {
    return CallOutcome{false, std::move(resultJSON), std::move(message)};
}

struct CallReply::State {
    explicit State(Sink s) : sink(std::move(s)) {}
    ~State() {
        // Nobody answered and nobody can any more: tell the caller instead of leaving it waiting.
        if (!answered.exchange(true) && sink) {
            try {
                sink(CallOutcome::Failure(kCallEndedWithoutResult));
            } catch (...) {
                // A destructor must not throw; the caller then learns nothing more.
            }
        }
    }
    Sink sink;
    std::atomic<bool> answered{false};
};

CallReply::CallReply(Sink sink) : state_(std::make_shared<State>(std::move(sink))) {}

bool CallReply::operator()(const CallOutcome& outcome) const {
    if (state_->answered.exchange(true)) {
        return false;
    }
    if (state_->sink) {
        state_->sink(outcome);
    }
    return true;
}

bool CallReply::Answered() const { return state_->answered.load(); }

}  // namespace NB
