/*
 * Lets tests make a named call fail at a chosen occurrence. The test side schedules failures in
 * one process-wide plan, and shouldFail asks that plan at each checkpoint, by name or through a
 * site looked up before. failsHere then turns the plan's answer into a return value or an
 * exception.
 */
#include "ostrel/test_hooks.h"

#include <algorithm>
#include <any>
#include <optional>
#include <stdexcept>
#include <string>

#include "failplan/failure_plan.h"
#include "failplan/site_cache.h"
#include "live_counts.h"

namespace ostrel {
namespace {

failplan::FailurePlan& plan() {
    static failplan::FailurePlan instance;
    return instance;
}

// The payload of a failure that raises a standard exception instead of the engine's error.
struct StandardError {
    std::string call;
};

// No planned failure gives false, a StandardError payload throws from here, and any other payload
// gives true.
bool failsHere(const std::optional<std::any>& planned) {
    if (!planned) return false;
    if (const auto* standard = std::any_cast<StandardError>(&*planned))
        throw std::runtime_error(standard->call + ": standard exception requested by a test");
    return true;
}

// Each thread has its own cache over the one shared plan.
failplan::FailurePlan::Site& siteOf(const char* call) {
    thread_local failplan::SiteCache sites(plan());
    return sites.site(call);
}

}  // namespace

void testing::failCall(const std::string& call, std::size_t nth, std::size_t times) {
    plan().cancel(call);
    // An nth of 0 counts as 1, the first call.
    plan().failCall(call, std::max<std::size_t>(nth, 1), times);
}

void testing::failCallWithStandardError(const std::string& call, std::size_t nth, std::size_t times) {
    plan().cancel(call);
    plan().failCall(call, std::max<std::size_t>(nth, 1), times, StandardError{call});
}

std::size_t testing::callCount(const std::string& call) { return plan().callCount(call); }

// The live-object counts are left as they are.
void testing::reset() {
    plan().reset();
    quarn::live::forgetDocumentDeletions();
}

bool detail::shouldFail(const char* call) { return failsHere(plan().checkpoint(siteOf(call))); }

detail::CallSite& detail::callSite(const char* call) { return plan().site(call); }

bool detail::shouldFail(CallSite& call) { return failsHere(plan().checkpoint(call)); }

}  // namespace ostrel
