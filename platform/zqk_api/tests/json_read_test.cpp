// Numbers of outside texts: each reads as its exact value, or the text is refused.
#include "zqk_api/command.h"
#include "zqk_api/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "core/frame/encoding.h"

namespace zqk {
namespace {

// Doubles are compared by their bits because == calls 0.0 and -0.0 equal, and a lost sign would go
// unnoticed.
std::uint64_t bitsOf(double d) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof d);
    return bits;
}

// The kind tells which of i, u and d holds the expected value; the others stay 0. A refused text
// needs none of them.
struct NumberText {
    const char* name;
    std::string text;
    enum Kind { Signed, Unsigned, Real, Refused } kind;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double d = 0;
};

class JsonNumbers : public ::testing::TestWithParam<NumberText> {};

TEST_P(JsonNumbers, ReadAsTheirExactValueOrAreRefused) {
    const NumberText& c = GetParam();
    JsonDocument document;
    // The number is wrapped in an array, so it is read as part of a larger text and found again as
    // element 0.
    const std::wstring text = mp::utf8ToWide("[" + c.text + "]");
    if (c.kind == NumberText::Refused) {
        try {
            parseJson(text, document);
            FAIL() << "accepted";
        } catch (const JsonReadError& e) {
            // The reason is checked as well, so a text refused for some other fault does not pass
            // as a number too big.
            EXPECT_NE(std::string(e.what()).find("Number too big"), std::string::npos) << e.what();
        }
        return;
    }
    ASSERT_NO_THROW(parseJson(text, document));
    const JsonValue& value = document[0];
    switch (c.kind) {
        case NumberText::Signed:
            ASSERT_TRUE(value.IsInt64());
            EXPECT_EQ(value.GetInt64(), c.i);
            break;
        case NumberText::Unsigned:
            ASSERT_TRUE(value.IsUint64());
            EXPECT_EQ(value.GetUint64(), c.u);
            // An unsigned value must also count as signed exactly when it fits: 0 does,
            // 18446744073709551615 does not.
            EXPECT_EQ(value.IsInt64(), c.u <= std::uint64_t(std::numeric_limits<std::int64_t>::max()));
            break;
        // Only Real gets here, as refused texts have returned above.
        default:
            ASSERT_TRUE(value.IsDouble());
            EXPECT_EQ(bitsOf(value.GetDouble()), bitsOf(c.d)) << value.GetDouble() << " instead of " << c.d;
    }
}

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kTiniest = std::numeric_limits<double>::denorm_min();

// Whole numbers stay integers while 64 bits can hold them: one below the smallest int64 becomes
// the double -2^63. An exponent makes even zero a double, and "-0" is an integer without a sign.
// Tiny values round to the nearest double: the smallest is about 4.94e-324, so a text just above
// half of it gives that value and 1e-324 gives zero. Only values that would round to infinity are
// refused, with either sign.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonNumbers,
    ::testing::Values(
        NumberText{"zero", "0", NumberText::Unsigned}, NumberText{"minusZeroIsAnInteger", "-0", NumberText::Signed, 0},
        NumberText{"int64Min", "-9223372036854775808", NumberText::Signed, std::numeric_limits<std::int64_t>::min()},
        NumberText{"belowInt64", "-9223372036854775809", NumberText::Real, 0, 0, -9223372036854775808.0},
        NumberText{"uint64Max", "18446744073709551615", NumberText::Unsigned, 0,
                   std::numeric_limits<std::uint64_t>::max()},
        NumberText{"beyondUint64", "184467440737095516157", NumberText::Real, 0, 0, 184467440737095516157.0},
        NumberText{"zeroWithExponent", "0e-55", NumberText::Real, 0, 0, 0.0},
        NumberText{"tenth", "0.1", NumberText::Real, 0, 0, 0.1},
        NumberText{"manyDigits", "123456789012345678901234567890e-10", NumberText::Real, 0, 0, 12345678901234567890.0},
        NumberText{"largest", "1.7976931348623157e308", NumberText::Real, 0, 0, kMax},
        NumberText{"tiniest", "4.9406564584124654e-324", NumberText::Real, 0, 0, kTiniest},
        NumberText{"justAboveHalfTheTiniest", "2.4703282292062328e-324", NumberText::Real, 0, 0, kTiniest},
        NumberText{"belowEverySubnormal", "1e-324", NumberText::Real, 0, 0, 0.0},
        NumberText{"negativeBelowEverySubnormal", "-1e-400", NumberText::Real, 0, 0, -0.0},
        NumberText{"longMantissaFarBelow",
                   "25.61376148827622222711700000000000000000000000000000000000000000000000000000000000000000015e-415",
                   NumberText::Real, 0, 0, 0.0},
        NumberText{"zerosBeforeADigit", "0." + std::string(400, '0') + "1", NumberText::Real, 0, 0, 0.0},
        NumberText{"justAboveTheLargest", "1.7976931348623159e308", NumberText::Refused},
        NumberText{"infinite", "2e308", NumberText::Refused},
        NumberText{"negativeInfinite", "-2e308", NumberText::Refused},
        NumberText{"hugeExponent", "1e99999999999", NumberText::Refused},
        NumberText{"hugeWholeNumber", "1" + std::string(400, '0'), NumberText::Refused}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonNumbers, WrittenDoublesReadBackToTheSameBits) {
    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937_64 random(31);
    std::vector<double> values = {
        0.1,  -0.0,       kTiniest,           kMax, -kMax, std::numeric_limits<double>::min(), 9007199254740993.0,
        1e23, 5e-324 * 3, 0.30000000000000004};
    for (int i = 0; i < 2000; ++i) {
        double d;
        // Random bits taken as a double spread over all exponents, subnormals included. About one
        // pattern in 2048 is a NaN or an infinity and is dropped, since JSON can't carry it.
        std::uint64_t bits = random();
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d)) values.push_back(d);
    }
    for (double d : values) {
        JsonDocument written;
        written.SetArray().PushBack(d, written.GetAllocator());
        JsonDocument read;
        parseJson(toJsonText(written), read);
        // A double must be written so that it is read as one again. Bare digits for
        // 9007199254740992 would come back as an integer, and "-0" would lose its sign.
        ASSERT_TRUE(read[0].IsDouble()) << d;
        EXPECT_EQ(bitsOf(read[0].GetDouble()), bitsOf(d)) << mp::wideToAnsi(toJsonText(written));
    }
}

// These numbers parse, but as doubles, and the members take whole numbers: the first rounds to
// 0.0, the second is beyond 64 bits, and 0e-55 is a zero with an exponent.
TEST(JsonNumbers, ACommandWithANumberNoReaderTakesIsUnreadable) {
    for (
        const wchar_t* text :
        {L"{\"type\":4,\"internalInterface\":25.61376148827622222711700000000000000000000000000000000000000000000000000000000000000000015e-415}",
         L"{\"type\":4,\"internalInterface\":184467440737095516157}", L"{\"type\":0e-55}"}) {
        Command command;
        std::wistringstream in(text);
        command.readObject(in);
        EXPECT_NE(command.readError(), "") << mp::wideToAnsi(text);
        // In the first two texts a valid type of 4 stands before the bad member, and it must not
        // remain in a command that failed to read.
        EXPECT_EQ(command.type, 0);
    }
}

}  // namespace
}  // namespace zqk
