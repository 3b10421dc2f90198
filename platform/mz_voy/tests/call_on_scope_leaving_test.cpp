/*
 * Checks when CallOnScopeLeaving runs its function, with which arguments, and what becomes of an
 * exception thrown by it. The guards live in inner blocks, so their destructors have run by the
 * time the results are compared.
 */
#include "mz_voy/call_on_scope_leaving.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(CallOnScopeLeavingTest, RunsOnceWhenTheScopeEnds) {
    int calls = 0;
    {
        mz_voy::CallOnScopeLeaving guard([&] { ++calls; });
        EXPECT_EQ(calls, 0);
    }
    EXPECT_EQ(calls, 1);
}

TEST(CallOnScopeLeavingTest, RunsWhenAnExceptionLeavesTheScope) {
    int calls = 0;
    EXPECT_THROW(
        {
            mz_voy::CallOnScopeLeaving guard([&] { ++calls; });
            throw std::runtime_error("step failed");
        },
        std::runtime_error);
    EXPECT_EQ(calls, 1);
}

TEST(CallOnScopeLeavingTest, CallsWithCopiesOfTheArguments) {
    std::string seen;
    std::string argument = "before";
    {
        // The guard stores its own copy of `argument`, so the assignment after it goes unseen and
        // the call gives "before" plus "7".
        mz_voy::CallOnScopeLeaving guard(
            [&](const std::string& text, int number) { seen = text + std::to_string(number); }, argument, 7);
        argument = "after";
    }
    EXPECT_EQ(seen, "before7");
}

TEST(CallOnScopeLeavingTest, ThrowingFunctionNeverLeavesTheDestructor) {
    bool ran = false;
    // Destructors are noexcept by default: an escaping exception would end the process, not just
    // fail this expectation. `ran` shows that the throwing function was really reached.
    EXPECT_NO_THROW({
        mz_voy::CallOnScopeLeaving guard([&] {
            ran = true;
            throw std::runtime_error("log sink gone");
        });
    });
    EXPECT_TRUE(ran);
}

TEST(CallOnScopeLeavingTest, ThrowingFunctionDuringUnwindingKeepsTheFirstException) {
    try {
        // This guard is destroyed while "first" is unwinding the stack. Its own exception must be
        // caught inside the destructor, or std::terminate would be called.
        mz_voy::CallOnScopeLeaving guard([] { throw std::logic_error("second"); });
        throw std::runtime_error("first");
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "first");
        return;
    }
    FAIL() << "the first exception was lost";
}

TEST(CallOnScopeLeavingTest, EmptyFunctionIsSkipped) {
    // The constructor finds the std::function empty and stores nothing, so the destructor returns
    // without a call.
    EXPECT_NO_THROW({ mz_voy::CallOnScopeLeaving guard(std::function<void()>{}); });
}

}  // namespace
