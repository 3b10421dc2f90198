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
    std::lock_guard lock(mutex_);
    if (n <= 0) {
        failAt_.erase(operation);
        return;
    }
    failAt_[operation] = counts_[operation] + n;
}

bool VLKStandInRecorder::CountAndCheckFailure(const std::string& operation) {
    std::lock_guard lock(mutex_);
    int count = ++counts_[operation];
    auto it = failAt_.find(operation);
    return it != failAt_.end() && it->second == count;
}

int VLKStandInRecorder::CallCount(const std::string& operation) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(operation);
    return it == counts_.end() ? 0 : it->second;
}

void VLKStandInRecorder::Reset() {
    std::lock_guard lock(mutex_);
    calls_.clear();
    counts_.clear();
    failAt_.clear();
}
