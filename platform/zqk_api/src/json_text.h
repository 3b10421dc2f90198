#pragma once
// Writing a value's text with room made for it first.
#include "zqk_api/json.h"

#include <cstddef>
#include <string>

namespace zqk {

// toJsonText, with room made for a text of about `expectedLength` characters at the start, so
// that a large text grows in place instead of being moved as it grows. Room not used costs
// address space only.
std::wstring toJsonText(const JsonValue& value, std::size_t expectedLength);

}  // namespace zqk
