#pragma once
// The journal's text of an option value: enums as their number, doubles in their shortest
// exact form, wide texts as UTF-8.
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/wstring.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ostrel::quarn::detail {

std::string optionText(double value);
std::string optionText(const QOBOstWString& value);

template <class Enum>
requires std::is_enum_v<Enum> std::string optionText(Enum value) {
    return std::to_string(static_cast<std::underlying_type_t<Enum>>(value));
}

// Appends the values of a nested settings object, each name after the prefix and a dot.
void appendNested(std::vector<OptionValue>& values, std::string_view prefix, const std::vector<OptionValue>& nested);

}  // namespace ostrel::quarn::detail
