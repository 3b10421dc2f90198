#include "tesk/test_hooks.h"

#include <limits>
#include <map>
#include <mutex>

#include "tesk/problems_list.h"

namespace tesk {
namespace {

struct CallPlan {
    std::size_t calls = 0;
    std::size_t failed = 0;
    std::size_t failFrom = 0;  // 1-based call number; 0 = no failure planned
    std::size_t failUntil = 0; // last failing call number (inclusive)
    int code = 0;
};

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
}

std::size_t callCount(const std::string& call) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.plans.find(call);
    return it == reg.plans.end() ? 0 : it->second.calls;
}

std::size_t failedCount(const std::string& call) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.plans.find(call);
    return it == reg.plans.end() ? 0 : it->second.failed;
}

void reset() {
    {
        auto& reg = registry();
        std::lock_guard lock(reg.mutex);
        reg.plans.clear();
    }
    detail::clearProcessedResults();
}

}  // namespace testing

namespace detail {

int plannedFailure(const char* call) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.plans.find(std::string_view(call));
    if (it == reg.plans.end()) {
        it = reg.plans.emplace(call, CallPlan{}).first;
    }
    CallPlan& plan = it->second;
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
