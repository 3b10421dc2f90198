#pragma once
// Converts the text of a JSON number with few significant digits and a small exponent to a
// double or float, correctly rounded, without std::from_chars: most numbers of a model file
// are such, and from_chars costs several times the parse.
//
// A significand below 2^53 and a power of ten up to 10^22 are both exact doubles, so one
// multiplication or division rounds once: the double nearest the text. A float rounded from
// that double is the float nearest the text unless the double is exactly halfway between two
// floats (no halfway point can lie between the text and its nearest double, since halfway
// points of normal floats are themselves doubles); that case, and every other, is left to the
// caller.
#include <bit>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

namespace ostrel::model::detail {

// Appends the digits from `p` on to `significand` unchecked (a caller refuses more than 19
// significant ones, so a wrapped value is never used); answers where they end. Locals keep
// the loop in registers.
inline const char* takeDigits(const char* p, const char* end, std::uint64_t& significand) {
    std::uint64_t value = significand;
    for (; p != end; ++p) {
        const auto digit = static_cast<unsigned>(*p - '0');
        if (digit > 9) break;
        value = value * 10 + digit;
    }
    significand = value;
    return p;
}

// `text` has the JSON number grammar (the parser checked it). False: not a short number, or
// one whose float needs the full conversion; `value` is then untouched.
template <class T>
bool readShortReal(std::string_view text, T& value) {
    static_assert(std::is_same_v<T, double> || std::is_same_v<T, float>);
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int kMaxPower = 22;
    constexpr int kMaxDigits = 19;  // a significand of 19 digits fits 64 bits

    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    const char* const digitsBegin = p;
    std::uint64_t significand = 0;
    p = takeDigits(p, end, significand);
    std::ptrdiff_t digits = p - digitsBegin;
    int exponent = 0;
    if (p != end && *p == '.') {
        const char* const fractionBegin = ++p;
        p = takeDigits(p, end, significand);
        exponent = -static_cast<int>(p - fractionBegin);
        digits += p - fractionBegin;
    }
    if (digits > kMaxDigits) {
        std::ptrdiff_t leadingZeros = 0;  // only "0.000..." has any
        for (const char* q = digitsBegin; q != p && (*q == '0' || *q == '.'); ++q) leadingZeros += *q == '0';
        if (digits - leadingZeros > kMaxDigits) return false;
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negativeExponent = p != end && *p == '-';
        if (p != end && (*p == '-' || *p == '+')) ++p;
        int written = 0;
        for (; p != end && *p >= '0' && *p <= '9'; ++p) {
            if (written > 100000) return false;  // far outside any range: left to the caller
            written = written * 10 + (*p - '0');
        }
        exponent += negativeExponent ? -written : written;
    }
    if (p != end) return false;

    if (significand == 0) {
        value = negative ? -T(0) : T(0);
        return true;
    }
    if (significand > (std::uint64_t{1} << 53) || exponent < -kMaxPower || exponent > kMaxPower) return false;
    double nearest = static_cast<double>(significand);
    nearest = exponent < 0 ? nearest / kPowersOfTen[-exponent] : nearest * kPowersOfTen[exponent];
    if constexpr (std::is_same_v<T, float>) {
        if (nearest < std::numeric_limits<float>::min() || nearest > std::numeric_limits<float>::max()) return false;
        // The 29 bits a float drops: exactly one half of its last place is a halfway point.
        constexpr std::uint64_t kDropped = (std::uint64_t{1} << 29) - 1;
        if ((std::bit_cast<std::uint64_t>(nearest) & kDropped) == (std::uint64_t{1} << 28)) return false;
    }
    const T rounded = static_cast<T>(nearest);
    value = negative ? -rounded : rounded;
    return true;
}

}  // namespace ostrel::model::detail
