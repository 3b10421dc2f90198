/*
 * Parses a reference colour by stripping an optional leading # and requiring three hex pairs that
 * fill the rest of the text.
 */
#include "reference_color.h"

#include <boost/spirit/include/qi.hpp>

#include <cstdint>

namespace zqk::ostrel::connect {

std::optional<ExcColor> parseReferenceColor(std::string_view text) {
    namespace qi = boost::spirit::qi;
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // Exactly two hex digits a channel: no sign, blank or prefix.
    const qi::uint_parser<std::uint16_t, 16, 2, 2> pair;
    std::uint16_t red = 0, green = 0, blue = 0;
    auto first = text.begin();
    // The end-of-input test refuses a seventh digit or a second #. "#FF8000" gives 255, 128 and 0.
    if (!qi::parse(first, text.end(), pair >> pair >> pair >> qi::eoi, red, green, blue)) return std::nullopt;
    ExcColor color;
    color.setHasRGB(true);
    color[0] = red;
    color[1] = green;
    color[2] = blue;
    return color;
}

}  // namespace zqk::ostrel::connect
