// The Position number reader against a second reading of the same text: a regular expression
// of the syntax the engine writes finds the number that starts the text, strtod converts what
// it matched. A nan, an infinity or a value beyond the doubles must fail; any other match must
// give strtod's value, to the bit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "import_connect/position_number.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The standard regular-expression engine recurses per character; values are short.
    if (size > 256) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto value = zqk::ostrel::connect::parsePositionNumber(text);

    static const std::regex syntax(
        R"(^[+-]?(?:(nan(?:\([^)]*\))?|inf(?:inity)?)|(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?))",
        std::regex::ECMAScript | std::regex::icase);
    std::smatch match;
    if (!std::regex_search(text, match, syntax, std::regex_constants::match_continuous)) {
        require(!value);
        return 0;
    }
    if (match[1].matched) {
        require(!value);
        return 0;
    }
    const std::string number = match.str(0);
    const double expected = std::strtod(number.c_str(), nullptr);
    if (!std::isfinite(expected)) {
        require(!value);
        return 0;
    }
    require(value.has_value());
    require(std::memcmp(&*value, &expected, sizeof expected) == 0);
    return 0;
}
