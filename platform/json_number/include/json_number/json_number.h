#pragma once
// Numbers of outside JSON texts, read from their text with a correctly rounded conversion,
// for the stand-ins' JSON readers. RapidJSON's own full-precision conversion has no range
// guard: some texts crash it and others read as wrong values.
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace json_number {

using Number = std::variant<std::int64_t, std::uint64_t, double>;

// `text` is a number as the JSON grammar has it. Whole numbers that fit 64 bits stay
// integers (negative ones signed), the rest become the nearest double; a text too small for
// any double reads as zero of its sign. Nothing for a text beyond the largest double.
std::optional<Number> read(std::string_view text);

}  // namespace json_number
