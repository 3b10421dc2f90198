/*
 * Checks that ParsePortRange takes a single port or an ascending pair within 1 to 65535, and that
 * a PortRange includes both its ends.
 */
#include <gtest/gtest.h>

#include "nimbrel/PortRange.h"

namespace {

struct RangeCase {
    const char* text;
    bool valid;
    // Both ends are ignored when valid is false.
    int first;
    int last;
};

TEST(NimbrelPortRange, ParsesRangesAndRefusesEverythingElse) {
    // A lone 8080 becomes the range 8080 to 8080. A number too long for an integer must give no
    // range, not an exception.
    const RangeCase cases[] = {
        {"50000-51000", true, 50000, 51000},
        {" 50000 - 51000 ", true, 50000, 51000},
        {"8080", true, 8080, 8080},
        {"1-65535", true, 1, 65535},
        {"7-7", true, 7, 7},
        {"", false, 0, 0},
        {"-", false, 0, 0},
        {"51000-50000", false, 0, 0},
        {"0-10", false, 0, 0},
        {"1-65536", false, 0, 0},
        {"50000-", false, 0, 0},
        {"-51000", false, 0, 0},
        {"+5-6", false, 0, 0},
        {"5-6-7", false, 0, 0},
        {"5x-6", false, 0, 0},
        {"99999999999999999999-1", false, 0, 0},
    };
    for (const auto& c : cases) {
        auto range = NB::ParsePortRange(c.text);
        EXPECT_EQ(range.has_value(), c.valid) << c.text;
        // A wrong verdict is already reported above; this guard keeps an empty optional from being
        // dereferenced.
        if (range && c.valid) {
            EXPECT_EQ(range->first, c.first) << c.text;
            EXPECT_EQ(range->last, c.last) << c.text;
        }
    }
}

TEST(NimbrelPortRange, ContainsItsEndsOnly) {
    NB::PortRange r{50000, 50002};
    EXPECT_FALSE(r.Contains(49999));
    EXPECT_TRUE(r.Contains(50000));
    EXPECT_TRUE(r.Contains(50002));
    EXPECT_FALSE(r.Contains(50003));
    EXPECT_FALSE(r.Contains(-1));
}

}  // namespace
