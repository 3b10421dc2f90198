#include "import_connect/position_number.h"

#include <boost/spirit/include/qi.hpp>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace zqk::ostrel::connect {
namespace {

// Decimal points are "." whatever locale the process runs in.
locale_t classicLocale() {
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

}  // namespace

std::optional<double> parsePositionNumber(std::string_view text) {
    namespace qi = boost::spirit::qi;
    // Only the decimal form is looked for: "nan" and "inf" forms are refused like any text
    // that does not start with a number. An "e" without digits is left out of the number.
    auto first = text.begin();
    boost::iterator_range<std::string_view::const_iterator> digits;
    const bool found = qi::parse(
        first, text.end(),
        qi::raw[-(qi::lit('+') | '-') >> ((+qi::digit >> -('.' >> *qi::digit)) | ('.' >> +qi::digit)) >>
                -((qi::lit('e') | 'E') >> -(qi::lit('+') | '-') >> +qi::digit)],
        digits);
    if (!found) return std::nullopt;
    // Qi's own conversion rounds long digit strings twice; strtod gives the nearest double,
    // so that a value written with enough digits reads back to the same bits.
    const std::string matched(digits.begin(), digits.end());
    const double value = ::strtod_l(matched.c_str(), nullptr, classicLocale());
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace zqk::ostrel::connect
