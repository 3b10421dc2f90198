/*
 * Counts calls by name and decides which of them fail. Planning turns "the nth from now" into
 * absolute call numbers and arms the site; a checkpoint counts the call and, on an armed site,
 * looks for a window covering its number. Plans, failure counts and the map of records are guarded
 * by the plan's mutex. Only the call counters and the armed flag are atomic, which lets a
 * checkpoint on an unarmed site skip the lock.
 */
#include "failplan/failure_plan.h"

#include <algorithm>

namespace failplan {
namespace {

std::size_t stripeOfThisThread() {
    static std::atomic<std::size_t> threads{0};
    // Threads are numbered from 0 in the order they first count. With 16 stripes the thread
    // numbered 16 shares stripe 0 with the first, which costs some contention but loses no count.
    thread_local const std::size_t stripe = threads.fetch_add(1, std::memory_order_relaxed);
    return stripe;
}

}  // namespace

std::size_t FailurePlan::Site::calls() const {
    std::size_t sum = 0;
    // The stripes are read one after another, so the sum is no snapshot while other threads are
    // counting.
    for (const Stripe& stripe : stripes) sum += stripe.calls.load(std::memory_order_relaxed);
    return sum;
}

void FailurePlan::Site::countOne() {
    stripes[stripeOfThisThread() % kStripes].calls.fetch_add(1, std::memory_order_relaxed);
}

void FailurePlan::Site::zero() {
    for (Stripe& stripe : stripes) stripe.calls.store(0, std::memory_order_relaxed);
}

void FailurePlan::failCall(std::string_view call, std::size_t nth, std::size_t times, std::any payload) {
    plan(call, nth, times, std::move(payload));
}

void FailurePlan::failCallsFrom(std::string_view call, std::size_t nth, std::any payload) {
    plan(call, nth, FailureWindow::kOpenEnded, std::move(payload));
}

void FailurePlan::plan(std::string_view call, std::size_t nth, std::size_t times, std::any payload) {
    std::lock_guard lock(mutex_);
    Site& record = recordOf(call);
    // With 3 calls counted, nth 2 and times 2 give the window 5 to 6. A window that covers nothing
    // has first 0 and leaves the site unarmed.
    const FailureWindow window = FailureWindow::after(record.calls(), nth, times);
    if (window.first != 0) {
        record.planned.push_back({window, std::move(payload)});
        record.armed.store(true, std::memory_order_release);
    }
}

void FailurePlan::cancel(std::string_view call) {
    std::lock_guard lock(mutex_);
    if (auto it = records_.find(call); it != records_.end()) {
        disarm(it->second);
    }
}

void FailurePlan::cancelAll() {
    std::lock_guard lock(mutex_);
    for (auto& [name, record] : records_) {
        disarm(record);
    }
}

// The caller must hold the mutex, as `planned` is a plain vector.
void FailurePlan::disarm(Site& site) {
    site.planned.clear();
    site.armed.store(false, std::memory_order_release);
}

void FailurePlan::reset() {
    // Sites stay: call sites may hold references to them.
    std::lock_guard lock(mutex_);
    for (auto& [name, record] : records_) {
        // Windows hold absolute call numbers, so they must go when the counts return to 0.
        disarm(record);
        record.zero();
        record.failed = 0;
    }
}

std::optional<std::any> FailurePlan::checkpoint(std::string_view call) {
    std::lock_guard lock(mutex_);
    return count(recordOf(call));
}

std::optional<std::any> FailurePlan::checkpoint(Site& site) {
    if (!site.armed.load(std::memory_order_acquire)) {
        site.countOne();
        return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    // The plans may have been spent or cancelled while this thread waited for the lock; count then
    // just counts the call.
    return count(site);
}

FailurePlan::Site& FailurePlan::site(std::string_view call) {
    std::lock_guard lock(mutex_);
    return recordOf(call);
}

std::optional<std::any> FailurePlan::count(Site& record) {
    // Counted first, so the first call has number 1, as the windows expect.
    record.countOne();
    const std::size_t number = record.calls();
    std::optional<std::any> failure;
    // Searched from the back so that the plan armed last wins: with A on 5 to 6 and B on 6, call 5
    // gets A and call 6 gets B.
    const auto latest = std::find_if(record.planned.rbegin(), record.planned.rend(),
                                     [number](const PlannedFailure& p) { return p.window.covers(number); });
    if (latest != record.planned.rend()) {
        ++record.failed;
        // Copied, not moved, because the same plan may cover later calls.
        failure = latest->payload;
    }
    // Spent plans go, so a long run with a few plans keeps scanning a short list.
    std::erase_if(record.planned, [number](const PlannedFailure& p) { return p.window.spentBy(number); });
    if (record.planned.empty()) record.armed.store(false, std::memory_order_release);
    return failure;
}

FailurePlan::Site& FailurePlan::recordOf(std::string_view call) {
    auto it = records_.find(call);
    if (it == records_.end()) {
        // Built in place, since a Site holds atomics and cannot be moved. Map nodes stay put, so
        // references handed out remain valid as records are added.
        it = records_.try_emplace(std::string(call)).first;
    }
    return it->second;
}

const FailurePlan::Site* FailurePlan::find(std::string_view call) const {
    auto it = records_.find(call);
    return it == records_.end() ? nullptr : &it->second;
}

std::size_t FailurePlan::callCount(std::string_view call) const {
    std::lock_guard lock(mutex_);
    // Uses find, not recordOf, so asking about an unknown name answers 0 without making a record.
    const Site* record = find(call);
    return record ? record->calls() : 0;
}

std::size_t FailurePlan::failedCount(std::string_view call) const {
    std::lock_guard lock(mutex_);
    const Site* record = find(call);
    return record ? record->failed : 0;
}

}  // namespace failplan
