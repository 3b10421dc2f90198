/*
 * Checks that makePersistentNameFlagWord translates each mode it is given and ORs the results into
 * one word, whether the modes come as a set, a brace list or a vector.
 */
#include "model/enums/persistent_name_flags.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace zqk {
namespace {

using Mode = EPersistentNameProcessingModeType;

Mode mode(std::uint16_t number) { return static_cast<Mode>(number); }

TEST(PersistentNameFlagWordTest, OrsTheTranslationsOfTheSet) {
    struct Case {
        std::set<Mode> modes;
        std::uint16_t expected;
    };
    // Mode 3 is an unknown key, not 1 and 2 combined, so it gives 255, which already contains the
    // 16 beside it.
    const Case cases[] = {
        {{}, 0},
        {{mode(0)}, 0},
        {{mode(1), mode(4), mode(16)}, 21},
        {{mode(1), mode(2), mode(4), mode(16)}, 23},
        {{mode(2), mode(8)}, 255},  // 8 is unknown and sets the low eight bits
        {{mode(16), mode(3)}, 255 | 16},
        {{mode(0xFFFF)}, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(makePersistentNameFlagWord(c.modes), c.expected) << "set of " << c.modes.size();
    }
}

TEST(PersistentNameFlagWordTest, TakesAnyRangeOfModes) {
    EXPECT_EQ(makePersistentNameFlagWord({mode(16), mode(1), mode(4)}), 21);
    // ORing 4, 4 and 1 gives 5, where adding would give 9.
    const std::vector<Mode> repeated{mode(4), mode(4), mode(1)};
    EXPECT_EQ(makePersistentNameFlagWord(repeated), 5);
}

}  // namespace
}  // namespace zqk
