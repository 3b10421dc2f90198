// The older API's result: what merging results keeps.
#include <gtest/gtest.h>

#include "ostrel/connect/result.h"

namespace {

// The two failures differ in code, message and criticity, so each kept value shows its origin:
// code and message come from the first, while the criticity rises from critical to fatal with the
// second. Merging a success changes nothing.
TEST(OlderApiResult, MergingKeepsTheFirstFailureAndTheHigherCriticity) {
    QOBIResult merged;
    EXPECT_TRUE(merged.IsSuccess());
    EXPECT_FALSE(merged.IsDeterminedFailure());
    merged &= QOBIResult();
    EXPECT_TRUE(merged.IsSuccess());
    merged &= QOBIResult(QOBIResult::kCodeBoxTooBig, "first", QOBIResult::kCriticityCritical);
    merged &= QOBIResult(QOBIResult::kCodeFailed, "second", QOBIResult::kCriticityFatal);
    EXPECT_FALSE(merged.IsSuccess());
    EXPECT_TRUE(merged.IsDeterminedFailure());
    EXPECT_EQ(merged.GetErrorCode(), QOBIResult::kCodeBoxTooBig);
    EXPECT_STREQ(merged.GetMessage(), "first");
    EXPECT_EQ(merged.GetCriticity(), QOBIResult::kCriticityFatal);
}

}  // namespace
