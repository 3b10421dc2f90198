// The short-number conversion must give exactly what std::from_chars gives, wherever it
// answers; it must leave to from_chars what it cannot round correctly.
#include "short_real.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using ostrel::model::detail::readShortReal;

template <class T>
T fromChars(const std::string& text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

template <class T>
void expectSameAsFromChars(const std::string& text) {
    T value{};
    if (!readShortReal(text, value)) return;
    using Bits = std::conditional_t<std::is_same_v<T, float>, std::uint32_t, std::uint64_t>;
    EXPECT_EQ(std::bit_cast<Bits>(value), std::bit_cast<Bits>(fromChars<T>(text))) << text;
}

std::string printed(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Halfway between two floats the double is exact and from_chars rounds to even: the fast
// path must not answer, or must answer the same.
TEST(ShortReal, HalfwayAndEdgeTextsAgreeWithFromChars) {
    const std::vector<std::string> texts = {
        "16777217",
        "16777219",
        "-16777217",
        "16777217.0000001",
        "33554434",
        "33554435",
        "0.5",
        "-0",
        "0",
        "0.000",
        "0e5",
        "-0.0e-3",
        "1e22",
        "1e23",
        "9007199254740993",
        "9007199254740992",
        "1e-22",
        "1.17549435e-38",
        "1.1754942e-38",
        "3.4028235e38",
        "3.4028236e38",
        "340282356779733661637539395458142568447",
        "1.401298464e-45",
        "123456789012345678",
        "1234567890123456789",
        "12345678901234567890",
        "0.1",
        "0.3",
        "2.5",
        "1E5",
        "1e+5",
        "-1.5E-3",
        "4.4501477170144023e-308",
        "1.7976931348623157e308",
    };
    for (const std::string& text : texts) {
        expectSameAsFromChars<float>(text);
        expectSameAsFromChars<double>(text);
    }
}

TEST(ShortReal, AnswersForTheNumbersAWriterPrints) {
    const std::vector<std::string> answered = {"0.5", "-12.25", "1e5", "3.1415927", "0", "-0.001"};
    for (const std::string& text : answered) {
        float f{};
        double d{};
        EXPECT_TRUE(readShortReal(text, f)) << text;
        EXPECT_TRUE(readShortReal(text, d)) << text;
    }
}

// Floats over their whole range, each written shortest and at several precisions (some of
// which land between two floats), and doubles written shortest and to 17 digits.
TEST(ShortReal, SweepAgreesWithFromChars) {
    for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += 40009) {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (!std::isfinite(f)) continue;
        char buffer[64];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, f);
        expectSameAsFromChars<float>(std::string(buffer, written.ptr));
        for (const char* format : {"%.6g", "%.8g", "%.9g", "%.10g", "%.12e"}) {
            expectSameAsFromChars<float>(printed(format, f));
        }
        // Halfway to the next float, printed to as many digits as the fast path takes.
        const double halfway = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, INFINITY))) / 2;
        expectSameAsFromChars<float>(printed("%.17g", halfway));
        expectSameAsFromChars<float>(printed("%.19g", halfway));
    }
    for (std::uint64_t bits = 0x0010000000000000; bits < 0x7FF0000000000000; bits += 0x0000F0F0F0F0F0F1) {
        const double d = std::bit_cast<double>(bits);
        char buffer[64];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, d);
        expectSameAsFromChars<double>(std::string(buffer, written.ptr));
        expectSameAsFromChars<double>(printed("%.17g", d));
        expectSameAsFromChars<double>(printed("%.15g", d));
    }
}

}  // namespace
