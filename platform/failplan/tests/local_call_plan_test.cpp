/*
 * Checks LocalCallPlan, which plans failures for a single unnamed call, by comparing a string of
 * outcomes with the expected one. Each table case makes some calls, arms the plan and goes on
 * calling, and then the counters must agree with the string. A separate test uses a thread_local
 * plan to check reset.
 */
#include "failplan/local_call_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using failplan::LocalCallPlan;

// Compiles only while the plan stays constant-initialised: it must fit static TLS.
constinit thread_local LocalCallPlan t_plan;

struct LocalCase {
    const char* name;
    std::size_t armAfter;  // calls made before arming
    std::function<void(LocalCallPlan&)> arm;
    std::string expected;  // one character per call: '.' goes on, 'x' fails
};

const LocalCase kLocalCases[] = {
    {"the next call", 0, [](LocalCallPlan& p) { p.failCall(1); }, "x..."},
    {"the nth call from now", 1, [](LocalCallPlan& p) { p.failCall(2); }, "..x."},
    {"consecutive calls", 0, [](LocalCallPlan& p) { p.failCall(2, 2); }, ".xx."},
    {"every call from the nth", 0, [](LocalCallPlan& p) { p.failCallsFrom(3); }, "..xx"},
    {"nth 0 plans nothing", 0, [](LocalCallPlan& p) { p.failCall(0); }, "...."},
    {"arming again replaces", 0,
     [](LocalCallPlan& p) {
         p.failCall(1);
         p.failCall(3);
     },
     "..x."},
    {"arming 0 clears", 0,
     [](LocalCallPlan& p) {
         // The second arming covers no call but still replaces the open-ended plan, so all four
         // calls go on.
         p.failCallsFrom(1);
         p.failCall(0);
     },
     "...."},
};

TEST(LocalCallPlan, FailsTheCallsItsPlanCovers) {
    for (const LocalCase& c : kLocalCases) {
        SCOPED_TRACE(c.name);
        LocalCallPlan plan;
        std::string seen;
        for (std::size_t call = 0; call < c.expected.size(); ++call) {
            // With armAfter 1 and failCall(2), one call passes before the arming and one after it,
            // so the third fails: "..x.".
            if (call == c.armAfter) c.arm(plan);
            seen += plan.checkpoint() ? 'x' : '.';
        }
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(plan.callCount(), c.expected.size());
        EXPECT_EQ(plan.failedCount(), static_cast<std::size_t>(std::count(c.expected.begin(), c.expected.end(), 'x')));
    }
}

TEST(LocalCallPlan, ResetForgetsThePlanAndTheCounts) {
    // Open-ended on purpose of the last check: if reset cleared only the counts, the checkpoint
    // after it would still fail.
    t_plan.failCallsFrom(1);
    EXPECT_TRUE(t_plan.checkpoint());
    t_plan.reset();
    EXPECT_EQ(t_plan.callCount(), 0u);
    EXPECT_EQ(t_plan.failedCount(), 0u);
    EXPECT_FALSE(t_plan.checkpoint());
}

}  // namespace
