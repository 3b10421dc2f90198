/*
 * Produces the journal text of doubles and wide strings, and prefixes the names of nested option
 * lists.
 */
#include "option_text.h"

#include "wide_text.h"

#include <array>
#include <charconv>

namespace ostrel::quarn::detail {

std::string optionText(double value) {
    // The shortest round-trip text of a double needs at most 24 characters, as in
    // -2.2250738585072014e-308, so 32 suffice.
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}

std::string optionText(const QOBOstWString& value) { return wideToUtf8(value.ToWChar()); }

void appendNested(std::vector<OptionValue>& values, std::string_view prefix, const std::vector<OptionValue>& nested) {
    for (const OptionValue& value : nested) values.push_back({std::string(prefix) + "." + value.name, value.value});
}

}  // namespace ostrel::quarn::detail
