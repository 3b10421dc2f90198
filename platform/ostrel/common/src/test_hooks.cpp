#include "ostrel/test_hooks.h"

#include <map>
#include <mutex>

namespace ostrel {
namespace {

struct Plan {
    std::size_t calls = 0;
    std::size_t failFrom = 0;  // 1-based call number of the first failure; 0 none
    std::size_t failTimes = 0;
};

std::mutex& mutex() {
    static std::mutex instance;
    return instance;
}

std::map<std::string, Plan, std::less<>>& plans() {
    static std::map<std::string, Plan, std::less<>> instance;
    return instance;
}

}  // namespace

void testing::failCall(const std::string& call, std::size_t nth, std::size_t times) {
    std::lock_guard lock(mutex());
    Plan& plan = plans()[call];
    plan.failFrom = plan.calls + (nth == 0 ? 1 : nth);
    plan.failTimes = times;
}

std::size_t testing::callCount(const std::string& call) {
    std::lock_guard lock(mutex());
    auto it = plans().find(call);
    return it == plans().end() ? 0 : it->second.calls;
}

void testing::reset() {
    std::lock_guard lock(mutex());
    plans().clear();
}

bool detail::shouldFail(const char* call) {
    std::lock_guard lock(mutex());
    Plan& plan = plans()[call];
    ++plan.calls;
    return plan.failTimes != 0 && plan.calls >= plan.failFrom && plan.calls < plan.failFrom + plan.failTimes;
}

}  // namespace ostrel
