/*
 * Drives FailurePlan through scripted sequences of calls and compares what each call answers with
 * one expected character per call. A case lists armings, each tied to the number of calls already
 * made, so the table fixes both which calls fail and where a plan starts counting. The table runs
 * once by name and once through a Site, and the plan's counters are checked against the same
 * string. The remaining tests cover counts per name, cancelAll against reset, the lifetime of a
 * Site and payloads of a caller's type.
 */
#include "failplan/failure_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using failplan::FailurePlan;

constexpr const char* kCall = "open";

// Arms the plan once `callsBefore` calls of kCall have been made.
struct Arming {
    std::size_t callsBefore;
    std::function<void(FailurePlan&)> arm;
};

struct PlanCase {
    const char* name;
    // Armings with the same callsBefore run in list order, which decides the payload where two
    // plans cover one call.
    std::vector<Arming> armings;
    // One character per call of kCall: '.' goes on, a digit fails with that int payload,
    // 'x' fails without payload.
    std::string expected;
};

// An empty optional means the call goes on, while a present but empty std::any is a failure
// without payload, so the outer level is tested first. The digit works only for int payloads from
// 0 to 9; any_cast throws std::bad_any_cast for another type.
char observed(const std::optional<std::any>& failure) {
    if (!failure) return '.';
    if (!failure->has_value()) return 'x';
    return static_cast<char>('0' + std::any_cast<int>(*failure));
}

// The nth call is counted from the arming, with 1 as the next one. In "counted from the arming"
// two calls pass, then nth 2 lets one more pass and fails the fourth, giving "...4.". In the last
// case the plan starts at call 2, where adding the largest size_t would wrap round to 1 and cover
// nothing.
const std::vector<PlanCase> kPlanCases = {
    {"nothing planned", {}, "....."},
    {"the next call", {{0, [](FailurePlan& p) { p.failCall(kCall); }}}, "x...."},
    {"the nth call", {{0, [](FailurePlan& p) { p.failCall(kCall, 3); }}}, "..x.."},
    {"consecutive calls", {{0, [](FailurePlan& p) { p.failCall(kCall, 2, 3, 7); }}}, ".777."},
    {"every call from the nth", {{0, [](FailurePlan& p) { p.failCallsFrom(kCall, 2, 5); }}}, ".5555"},
    {"nth 0 plans nothing", {{0, [](FailurePlan& p) { p.failCall(kCall, 0); }}}, "....."},
    {"times 0 plans nothing", {{0, [](FailurePlan& p) { p.failCall(kCall, 1, 0); }}}, "....."},
    {"counted from the arming", {{2, [](FailurePlan& p) { p.failCall(kCall, 2, 1, 4); }}}, "...4."},
    {"plans add up",
     {{0, [](FailurePlan& p) { p.failCall(kCall, 1, 1, 1); }}, {0, [](FailurePlan& p) { p.failCall(kCall, 3, 1, 2); }}},
     "1.2.."},
    {"the plan armed last gives the payload",
     {{0, [](FailurePlan& p) { p.failCall(kCall, 1, 3, 1); }}, {0, [](FailurePlan& p) { p.failCall(kCall, 2, 1, 2); }}},
     "121.."},
    {"cancel then arm replaces",
     {{0, [](FailurePlan& p) { p.failCall(kCall, 3, 1, 1); }},
      {1,
       [](FailurePlan& p) {
           // Without the cancel the earlier plan would still fail call 3 with payload 1, giving
           // ".21..".
           p.cancel(kCall);
           p.failCall(kCall, 1, 1, 2);
       }}},
     ".2..."},
    {"cancelAll stops an open-ended plan",
     {{0, [](FailurePlan& p) { p.failCallsFrom(kCall); }}, {2, [](FailurePlan& p) { p.cancelAll(); }}},
     "xx..."},
    {"other calls keep their own plans", {{0, [](FailurePlan& p) { p.failCall("close"); }}}, "....."},
    {"times beyond any count do not wrap",
     {{1, [](FailurePlan& p) { p.failCall(kCall, 1, std::numeric_limits<std::size_t>::max()); }}},
     ".xxxx"},
};

TEST(FailurePlan, FailsTheCallsItsPlansCover) {
    // A call site passes its checkpoint by name, or through its site found once before any
    // plan was armed (the fast path must see every plan armed later).
    for (const bool throughSite : {false, true}) {
        for (const PlanCase& c : kPlanCases) {
            SCOPED_TRACE(std::string(c.name) + (throughSite ? " (through the site)" : " (by name)"));
            // A new plan for each case and round, so no armed plan or count carries over.
            FailurePlan plan;
            FailurePlan::Site& site = plan.site(kCall);
            std::string seen;
            for (std::size_t call = 0; call < c.expected.size(); ++call) {
                // Armings due at this count run before the checkpoint, so callsBefore 0 can
                // already fail the first call.
                for (const Arming& a : c.armings) {
                    if (a.callsBefore == call) a.arm(plan);
                }
                seen += observed(throughSite ? plan.checkpoint(site) : plan.checkpoint(kCall));
            }
            EXPECT_EQ(seen, c.expected);
            EXPECT_EQ(plan.callCount(kCall), c.expected.size());
            // A failing call counts once, even where two plans cover it: "121.." stands for three
            // failures, not four.
            EXPECT_EQ(plan.failedCount(kCall),
                      static_cast<std::size_t>(
                          std::count_if(c.expected.begin(), c.expected.end(), [](char ch) { return ch != '.'; })));
            EXPECT_EQ(plan.callCount("close"), 0u);
        }
    }
}

TEST(FailurePlan, CountsPerNameUntilReset) {
    FailurePlan plan;
    EXPECT_EQ(plan.callCount("never"), 0u);
    plan.failCallsFrom("read", 2);
    for (int i = 0; i < 3; ++i) plan.checkpoint("read");
    plan.checkpoint("write");
    // Drops the open-ended plan but keeps the counts, so read still shows three calls, of which
    // the second and third failed.
    plan.cancelAll();
    EXPECT_EQ(plan.callCount("read"), 3u);
    EXPECT_EQ(plan.failedCount("read"), 2u);
    EXPECT_EQ(plan.callCount("write"), 1u);
    EXPECT_FALSE(plan.checkpoint("read"));

    // Planned for the very next call, so the checkpoint after reset would fail if the plan
    // survived.
    plan.failCall("read", 1);
    plan.reset();
    EXPECT_EQ(plan.callCount("read"), 0u);
    EXPECT_EQ(plan.failedCount("read"), 0u);
    EXPECT_FALSE(plan.checkpoint("read")) << "reset forgets planned failures too";
}

TEST(FailurePlan, ASiteOutlivesResetAndKeepsCounting) {
    FailurePlan plan;
    FailurePlan::Site& site = plan.site("run");
    plan.checkpoint(site);
    plan.reset();
    // Call sites hold on to the reference, so reset has to clear the Site in place rather than
    // replace it.
    EXPECT_EQ(&plan.site("run"), &site);
    plan.failCall("run", 2);
    EXPECT_FALSE(plan.checkpoint(site));
    EXPECT_TRUE(plan.checkpoint(site));
    EXPECT_FALSE(plan.checkpoint(site));
    EXPECT_EQ(plan.callCount("run"), 3u);
    EXPECT_EQ(plan.failedCount("run"), 1u);
}

TEST(FailurePlan, HandsBackAPayloadOfTheCallersOwnType) {
    struct EngineFailure {
        int id;
        std::string advice;
    };
    FailurePlan plan;
    plan.failCall("Import", 2, 1, EngineFailure{1001, "retry"});
    EXPECT_FALSE(plan.checkpoint("Import"));
    const auto failure = plan.checkpoint("Import");
    ASSERT_TRUE(failure);
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. It points
    // into failure, which must outlive data.
    const auto* data = std::any_cast<EngineFailure>(&*failure);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->id, 1001);
    EXPECT_EQ(data->advice, "retry");
}

}  // namespace
