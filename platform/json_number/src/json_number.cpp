#include "json_number/json_number.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace json_number {
namespace {

// Decimal exponent of the first significant digit of a JSON number's text ("0.05" gives -2,
// "120e3" gives 5). The text is zero when it has no such digit; exponent digits beyond any
// double's range saturate.
long long leadingExponent(std::string_view text) {
    const std::size_t e = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, e);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::size_t i = e + 1;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        for (; i < text.size(); ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000LL);
        if (negative) exponent = -exponent;
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return 0;
    const long long position = first < point ? static_cast<long long>(point - first) - 1
                                             : -static_cast<long long>(first - point);
    return position + exponent;
}

}  // namespace

std::optional<Number> read(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    if (text.find_first_of(".eE") == std::string_view::npos) {
        // Whole numbers stay integers while they fit 64 bits.
        if (text.front() == '-') {
            std::int64_t value = 0;
            if (auto [ptr, ec] = std::from_chars(begin, end, value); ec == std::errc() && ptr == end) return value;
        } else {
            std::uint64_t value = 0;
            if (auto [ptr, ec] = std::from_chars(begin, end, value); ec == std::errc() && ptr == end) return value;
        }
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ptr != end) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Too small for the smallest subnormal rounds to zero; too large has no double.
        if (leadingExponent(text) >= 0) return std::nullopt;
        return text.front() == '-' ? -0.0 : 0.0;
    }
    if (ec != std::errc()) return std::nullopt;
    return value;
}

}  // namespace json_number
