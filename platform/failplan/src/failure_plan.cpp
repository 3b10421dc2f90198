#include "failplan/failure_plan.h"

#include <algorithm>

namespace failplan {

void FailurePlan::failCall(std::string_view call, std::size_t nth, std::size_t times, std::any payload) {
    plan(call, nth, times, std::move(payload));
}

void FailurePlan::failCallsFrom(std::string_view call, std::size_t nth, std::any payload) {
    plan(call, nth, FailureWindow::kOpenEnded, std::move(payload));
}

void FailurePlan::plan(std::string_view call, std::size_t nth, std::size_t times, std::any payload) {
    std::lock_guard lock(mutex_);
    CallRecord& record = recordOf(call);
    const FailureWindow window = FailureWindow::after(record.calls, nth, times);
    if (window.first != 0) {
        record.planned.push_back({window, std::move(payload)});
    }
}

void FailurePlan::cancel(std::string_view call) {
    std::lock_guard lock(mutex_);
    if (auto it = records_.find(call); it != records_.end()) {
        it->second.planned.clear();
    }
}

void FailurePlan::cancelAll() {
    std::lock_guard lock(mutex_);
    for (auto& [name, record] : records_) {
        record.planned.clear();
    }
}

void FailurePlan::reset() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

std::optional<std::any> FailurePlan::checkpoint(std::string_view call) {
    std::lock_guard lock(mutex_);
    CallRecord& record = recordOf(call);
    const std::size_t number = ++record.calls;
    std::optional<std::any> failure;
    const auto latest = std::find_if(record.planned.rbegin(), record.planned.rend(),
                                     [number](const PlannedFailure& p) { return p.window.covers(number); });
    if (latest != record.planned.rend()) {
        ++record.failed;
        failure = latest->payload;
    }
    // Spent plans go, so a long run with a few plans keeps scanning a short list.
    std::erase_if(record.planned, [number](const PlannedFailure& p) { return p.window.spentBy(number); });
    return failure;
}

FailurePlan::CallRecord& FailurePlan::recordOf(std::string_view call) {
    auto it = records_.find(call);
    if (it == records_.end()) {
        it = records_.emplace(std::string(call), CallRecord{}).first;
    }
    return it->second;
}

const FailurePlan::CallRecord* FailurePlan::find(std::string_view call) const {
    auto it = records_.find(call);
    return it == records_.end() ? nullptr : &it->second;
}

std::size_t FailurePlan::callCount(std::string_view call) const {
    std::lock_guard lock(mutex_);
    const CallRecord* record = find(call);
    return record ? record->calls : 0;
}

std::size_t FailurePlan::failedCount(std::string_view call) const {
    std::lock_guard lock(mutex_);
    const CallRecord* record = find(call);
    return record ? record->failed : 0;
}

}  // namespace failplan
