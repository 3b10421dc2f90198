/*
 * Shows that mesh options pass in and out of a policy by value: changing what was read alters
 * nothing until it is written back, and a copied policy then goes its own way.
 */
#include "ostrel/quarn/policy.h"
#include "test_options.h"

#include <gtest/gtest.h>

namespace {

using quarn_test::MeshOptions;

TEST(Policy, ReadsACopyOfTheOptionsAndKeepsWhatIsWrittenBack) {
    QOBOstPolicy policy;
    EXPECT_FALSE(policy.HasOptions(MeshOptions::kClassName));
    MeshOptions options = policy.GetOptions<MeshOptions>();
    EXPECT_EQ(options.chordHeight, 5);  // the class's defaults before any write
    options.chordHeight = 9;
    EXPECT_EQ(policy.GetOptions<MeshOptions>().chordHeight, 5);  // a copy, not the policy's own
    policy.SetOptions(options);
    EXPECT_TRUE(policy.HasOptions(MeshOptions::kClassName));

    QOBOstPolicy copy = policy;
    MeshOptions changed = copy.GetOptions<MeshOptions>();
    changed.keepSeams = true;
    copy.SetOptions(changed);
    // Here 9 was written before the copy was made, so both hold it; only keepSeams differs
    // afterwards.
    EXPECT_EQ(policy.GetOptions<MeshOptions>().chordHeight, 9);
    EXPECT_FALSE(policy.GetOptions<MeshOptions>().keepSeams);  // copies are independent
    EXPECT_TRUE(copy.GetOptions<MeshOptions>().keepSeams);
}

}  // namespace
