/*
 * Keeps a mutex-guarded call log and leaves counting and planned failures to a FailurePlan. The
 * two are separate: Record counts nothing and CountAndCheckFailure logs nothing.
 */
#include "kx0group/VLKStandInRecorder.h"

void VLKStandInRecorder::Record(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

std::vector<std::string> VLKStandInRecorder::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void VLKStandInRecorder::FailNth(const std::string& operation, int n) {
    // Cancelled first so that a new n replaces the earlier plan; zero or a negative n leaves none.
    failures_.cancel(operation);
    if (n > 0) failures_.failCall(operation, static_cast<std::size_t>(n));
}

bool VLKStandInRecorder::CountAndCheckFailure(const std::string& operation) {
    return failures_.checkpoint(operation).has_value();
}

int VLKStandInRecorder::CallCount(const std::string& operation) const {
    return static_cast<int>(failures_.callCount(operation));
}

void VLKStandInRecorder::Reset() {
    {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }
    failures_.reset();
}
