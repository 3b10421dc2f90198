/*
 * Lets tests make named kernel calls fail, using one failure plan for the process. The testing
 * functions set, query and reset the plan, while kernel code asks plannedFailure() for the error
 * number to fail with, where 0 means carry on.
 */
#include "tesk/test_hooks.h"

#include <algorithm>
#include <any>

#include "failplan/failure_plan.h"
#include "failplan/site_cache.h"
#include "tesk/problems_list.h"

namespace tesk {
namespace {

// The kernel's one plan; each failure carries the error number the call fails with.
failplan::FailurePlan& plan() {
    static failplan::FailurePlan instance;
    return instance;
}

failplan::FailurePlan::Site& siteOf(const char* call) {
    thread_local failplan::SiteCache sites(plan());
    return sites.site(call);
}

// The any_cast needs exactly an int, which the code parameters of failCall() and failCallsFrom()
// supply; another type would throw std::bad_any_cast.
int errorOf(const std::optional<std::any>& failure) { return failure ? std::any_cast<int>(*failure) : 0; }

}  // namespace

namespace testing {

void failCall(const std::string& call, std::size_t nth, std::size_t times, int code) {
    // An earlier plan for the same call is cancelled first, and an nth of 0 is passed on as 1.
    plan().cancel(call);
    plan().failCall(call, std::max<std::size_t>(nth, 1), times, code);
}

void failCallsFrom(const std::string& call, std::size_t nth, int code) {
    plan().cancel(call);
    plan().failCallsFrom(call, std::max<std::size_t>(nth, 1), code);
}

std::size_t callCount(const std::string& call) { return plan().callCount(call); }

std::size_t failedCount(const std::string& call) { return plan().failedCount(call); }

void reset() {
    plan().reset();
    detail::clearProcessedResults();
}

}  // namespace testing

namespace detail {

// The reference may be held for long, as thread_work_base::run does in a static.
Checkpoint& checkpoint(const char* call) { return plan().site(call); }

int plannedFailure(Checkpoint& call) { return errorOf(plan().checkpoint(call)); }

int plannedFailure(const char* call) { return errorOf(plan().checkpoint(siteOf(call))); }

}  // namespace detail
}  // namespace tesk
