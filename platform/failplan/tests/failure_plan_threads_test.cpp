/*
 * Hammers one call name from several threads and checks that no call is lost and no failure is
 * handed out twice. countConcurrently starts the threads, runs an extra action on the calling
 * thread and then joins them. The plan's counters are therefore compared only once the counting
 * has ended.
 */
#include "failplan/failure_plan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;
constexpr int kCallsEach = 5000;

// Counts `calls` checkpoints of `call` on each of kThreads threads; answers the failures seen.
std::size_t countConcurrently(failplan::FailurePlan& plan, const char* call, const std::function<void()>& alongside) {
    std::atomic<std::size_t> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The lambda captures plan, call and failures by reference, so the threads must be joined
        // before this function returns.
        threads.emplace_back([&] {
            for (int i = 0; i < kCallsEach; ++i) {
                if (plan.checkpoint(call)) failures.fetch_add(1);
            }
        });
    }
    alongside();
    for (auto& thread : threads) thread.join();
    return failures.load();
}

TEST(FailurePlanThreads, CountsEveryCallAndFailsExactlyThePlannedOnes) {
    failplan::FailurePlan plan;
    // Covers calls 1000 to 1249 of the 40,000, whichever threads happen to make them.
    plan.failCall("emit", 1000, 250);
    const std::size_t failures = countConcurrently(plan, "emit", [] {});
    EXPECT_EQ(plan.callCount("emit"), static_cast<std::size_t>(kThreads * kCallsEach));
    EXPECT_EQ(plan.failedCount("emit"), 250u);
    EXPECT_EQ(failures, 250u);
}

TEST(FailurePlanThreads, ArmingWhileOthersCountLosesNoCall) {
    failplan::FailurePlan plan;
    const std::size_t failures = countConcurrently(plan, "emit", [&] {
        for (int i = 0; i < 200; ++i) {
            plan.failCall("emit", 3, 2);
            plan.failCallsFrom("other", 1);
            if (i % 50 == 0) plan.cancelAll();
            (void)plan.failedCount("emit");
        }
    });
    EXPECT_EQ(plan.callCount("emit"), static_cast<std::size_t>(kThreads * kCallsEach));
    // How many calls fail depends on timing, so the plan's count is compared with what the threads
    // saw, not with a fixed number.
    EXPECT_EQ(plan.failedCount("emit"), failures);
}

}  // namespace
