// The numbers of Position values: the syntax the engine writes, the prefix read before what
// does not fit, and nan or infinity refused.
#include "import_connect/position_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/frame/testing/test_names.h"

namespace zqk::ostrel::connect {
namespace {

// Checks which leading part of a text parsePositionNumber reads as a number and which texts it
// refuses. Each case gives a text and the value expected, nullopt for a refusal; the one
// parameterised test runs once per case and is named after what.
struct NumberCase {
    std::string what;
    std::string text;
    std::optional<double> value;
};

class PositionNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(PositionNumberTest, ReadsTheLeadingNumber) {
    const auto value = parsePositionNumber(GetParam().text);
    // Compared first, so that the value is read only when both sides have one.
    ASSERT_EQ(value.has_value(), GetParam().value.has_value()) << GetParam().text;
    if (value) {
        EXPECT_EQ(*value, *GetParam().value);
        // -0.0 == 0.0 holds, so the sign is compared apart; it matters for "-0" and "-1e-400".
        EXPECT_EQ(std::signbit(*value), std::signbit(*GetParam().value));
    }
}

// Reading stops where the number ends: "3e+" gives 3, "1.2.3" gives 1.2 and "0x1p4" gives 0. Too
// small a value becomes a zero with its sign, but one too large is refused, as are nan, infinity
// and a leading tab.
INSTANTIATE_TEST_SUITE_P(
    Numbers, PositionNumberTest,
    ::testing::Values(
        NumberCase{"integer", "42", 42.0}, NumberCase{"plus sign", "+42", 42.0},
        NumberCase{"negative zero", "-0", -0.0}, NumberCase{"fraction", "-12.5", -12.5},
        NumberCase{"leading point", ".5", 0.5}, NumberCase{"trailing point", "5.", 5.0},
        NumberCase{"exponent", "1.5e3", 1500.0}, NumberCase{"signed exponent", "25E-1", 2.5},
        NumberCase{"exponent without digits", "3e", 3.0}, NumberCase{"exponent sign without digits", "3e+", 3.0},
        NumberCase{"letters after", "7.25mm", 7.25}, NumberCase{"second point", "1.2.3", 1.2},
        NumberCase{"hex is its leading zero", "0x1p4", 0.0}, NumberCase{"below the smallest double", "1e-400", 0.0},
        NumberCase{"negative below the smallest double", "-1e-400", -0.0},
        NumberCase{"smallest subnormal", "4.9406564584124654e-324", 4.9406564584124654e-324},
        NumberCase{"largest double", "1.7976931348623157e308", 1.7976931348623157e308},
        NumberCase{"beyond the largest double", "1.8e308", std::nullopt}, NumberCase{"empty", "", std::nullopt},
        NumberCase{"sign only", "-", std::nullopt}, NumberCase{"point only", ".", std::nullopt},
        NumberCase{"exponent only", "e5", std::nullopt}, NumberCase{"leading tab", "\t1", std::nullopt},
        NumberCase{"word", "abc", std::nullopt}, NumberCase{"nan", "nan", std::nullopt},
        NumberCase{"signed nan", "-NaN", std::nullopt}, NumberCase{"nan with tail", "nan(0x7)", std::nullopt},
        NumberCase{"nan with open tail", "nan(7", std::nullopt}, NumberCase{"inf", "inf", std::nullopt},
        NumberCase{"infinity", "-INFINITY", std::nullopt}, NumberCase{"sign twice", "--1", std::nullopt}),
    [](const auto& info) { return mp::testing::caseName(info.param.what); });

}  // namespace
}  // namespace zqk::ostrel::connect
