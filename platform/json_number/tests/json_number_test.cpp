/*
 * Checks json_number::read against a table of texts, comparing both the kind of number it picks
 * and its value. Whole numbers at the edges of 64 bits show where integers give way to doubles,
 * and tiny ones show rounding to a signed zero. A second test covers texts that have no finite
 * double.
 */
#include "json_number/json_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

namespace {

using json_number::Number;

struct Case {
    const char* text;
    Number expected;
};

// Texts that RapidJSON's full-precision conversion crashes on or misreads, and the integer
// and range edges. (The readers' own tests check that written doubles read back exactly.)
const Case kCases[] = {
    {"0", Number(std::uint64_t{0})},
    {"-0", Number(std::int64_t{0})},
    {"18446744073709551615", Number(std::uint64_t{18446744073709551615u})},
    {"-9223372036854775808", Number(std::int64_t{-9223372036854775807 - 1})},
    {"184467440737095516157", Number(184467440737095516157.0)},
    {"-9223372036854775809", Number(-9223372036854775809.0)},
    {"0e-55", Number(0.0)},
    {"1e-324", Number(0.0)},
    {"-1e-400", Number(-0.0)},
    {"4.9406564584124654e-324", Number(4.9406564584124654e-324)},
    {"25.61376148827622222711700000000000000000000000000000000000000000000000000000000000000000015e-415", Number(0.0)},
    {"1.7976931348623157e308", Number(1.7976931348623157e308)},
    {"0.1", Number(0.1)},
};

TEST(JsonNumber, ReadsEachTextAsItsExactValue) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const auto number = json_number::read(c.text);
        ASSERT_TRUE(number);
        // The alternative must match first: "0" is unsigned and "-0" signed, and std::get<double>
        // below would throw on another alternative.
        ASSERT_EQ(number->index(), c.expected.index());
        // Doubles are compared by their bits because -0.0 == 0.0 holds, so a lost sign in
        // "-1e-400" would go unnoticed.
        if (const double* value = std::get_if<double>(&*number))
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(std::get<double>(c.expected)));
        else EXPECT_EQ(*number, c.expected);
    }
}

TEST(JsonNumber, NumbersBeyondTheLargestDoubleGiveNothing) {
    // The last text has a 21-digit mantissa, about 1.8e20, so its value is about 1.8e320 although
    // the exponent alone would fit.
    for (const char* text : {"2e308", "-2e308", "1e400", "184467440737095516157e300"}) {
        EXPECT_FALSE(json_number::read(text)) << text;
    }
}

}  // namespace
