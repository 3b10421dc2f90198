#pragma once
// The numbers of the E-BOM's Position values.
#include <optional>
#include <string_view>

namespace zqk::ostrel::connect {

// Reads the number that starts the text: an optional sign, then "nan" (optionally with a
// parenthesised tail), "inf" or "infinity" in any letter case, or a decimal number with an
// optional fraction and exponent. What follows the number is ignored. Gives nothing for a
// text that does not start with a number, and for a nan or an infinite value, which no
// placement can carry. A finite value is the nearest double to the number's digits.
std::optional<double> parsePositionNumber(std::string_view text);

}  // namespace zqk::ostrel::connect
