#include "tesk/test_hooks.h"

#include <atomic>
#include <limits>
#include <map>
#include <mutex>

#include "tesk/problems_list.h"

namespace tesk {
namespace {

}  // namespace

namespace detail {
// One call's record. Records are never removed (reset() zeroes them), so a hot call site
// may keep a reference and pass its checkpoint with one atomic count while no failure is
// planned for it.
struct Checkpoint {
    std::atomic<std::size_t> calls{0};
    std::atomic<std::size_t> failed{0};
    std::atomic<bool> armed{false};  // failFrom != 0; the plan itself is read under the mutex
    std::size_t failFrom = 0;        // 1-based call number; 0 = no failure planned
    std::size_t failUntil = 0;       // last failing call number (inclusive)
    int code = 0;
};
}  // namespace detail

namespace {

using CallPlan = detail::Checkpoint;

struct Registry {
    std::mutex mutex;
    std::map<std::string, CallPlan, std::less<>> plans;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

namespace testing {

void failCall(const std::string& call, std::size_t nth, std::size_t times, int code) {
    if (nth == 0) {
        nth = 1;
    }
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    CallPlan& plan = reg.plans[call];
    plan.failFrom = times == 0 ? 0 : plan.calls + nth;
    plan.failUntil = plan.calls + nth + times - 1;
    plan.code = code;
    plan.armed = plan.failFrom != 0;
}

void failCallsFrom(const std::string& call, std::size_t nth, int code) {
    if (nth == 0) {
        nth = 1;
    }
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    CallPlan& plan = reg.plans[call];
    plan.failFrom = plan.calls + nth;
    plan.failUntil = std::numeric_limits<std::size_t>::max();
    plan.code = code;
    plan.armed = true;
}

std::size_t callCount(const std::string& call) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.plans.find(call);
    return it == reg.plans.end() ? 0 : it->second.calls.load();
}

std::size_t failedCount(const std::string& call) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.plans.find(call);
    return it == reg.plans.end() ? 0 : it->second.failed.load();
}

void reset() {
    {
        auto& reg = registry();
        std::lock_guard lock(reg.mutex);
        for (auto& [name, plan] : reg.plans) {
            plan.armed = false;
            plan.calls = 0;
            plan.failed = 0;
            plan.failFrom = 0;
            plan.failUntil = 0;
            plan.code = 0;
        }
    }
    detail::clearProcessedResults();
}

}  // namespace testing

namespace detail {

Checkpoint& checkpoint(const char* call) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.plans.find(std::string_view(call));
    if (it == reg.plans.end()) {
        it = reg.plans.try_emplace(call).first;
    }
    return it->second;
}

int plannedFailure(const char* call) { return plannedFailure(checkpoint(call)); }

int plannedFailure(Checkpoint& plan) {
    if (!plan.armed.load(std::memory_order_acquire)) {
        plan.calls.fetch_add(1, std::memory_order_relaxed);
        return 0;
    }
    std::lock_guard lock(registry().mutex);
    const std::size_t number = ++plan.calls;
    const bool fail = plan.failFrom != 0 && number >= plan.failFrom && number <= plan.failUntil;
    if (fail) {
        ++plan.failed;
        return plan.code;
    }
    return 0;
}

}  // namespace detail
}  // namespace tesk
