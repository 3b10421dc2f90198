#include "ostrel/test_hooks.h"

#include <algorithm>

#include "failplan/failure_plan.h"
#include "failplan/site_cache.h"
#include "live_counts.h"

namespace ostrel {
namespace {

failplan::FailurePlan& plan() {
    static failplan::FailurePlan instance;
    return instance;
}

failplan::FailurePlan::Site& siteOf(const char* call) {
    thread_local failplan::SiteCache sites(plan());
    return sites.site(call);
}

}  // namespace

void testing::failCall(const std::string& call, std::size_t nth, std::size_t times) {
    plan().cancel(call);
    plan().failCall(call, std::max<std::size_t>(nth, 1), times);
}

std::size_t testing::callCount(const std::string& call) { return plan().callCount(call); }

void testing::reset() {
    plan().reset();
    quarn::live::forgetDocumentDeletions();
}

bool detail::shouldFail(const char* call) { return plan().checkpoint(siteOf(call)).has_value(); }

detail::CallSite& detail::callSite(const char* call) { return plan().site(call); }

bool detail::shouldFail(CallSite& call) { return plan().checkpoint(call).has_value(); }

}  // namespace ostrel
