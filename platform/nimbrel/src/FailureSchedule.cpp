/*
 * Fails chosen calls by their absolute number: after 4 counted calls, FailCall(2) stores 6, so the
 * sixth call fails, once.
 */
#include "nimbrel/FailureSchedule.h"

namespace NB {

void FailureSchedule::FailCall(std::uint64_t nth) {
    if (nth == 0) {
        return;
    }
    std::lock_guard lock(mutex_);
    failing_.insert(calls_ + nth);
}

bool FailureSchedule::NextCallFails() {
    std::lock_guard lock(mutex_);
    ++calls_;
    return failing_.erase(calls_) > 0;
}

void FailureSchedule::Clear() {
    std::lock_guard lock(mutex_);
    failing_.clear();
}

}  // namespace NB
