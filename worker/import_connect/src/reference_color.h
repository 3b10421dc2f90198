#pragma once
// The Color attribute of an E-BOM Child.
#include <optional>
#include <string_view>

#include "zqk_api/exc/common.h"

namespace zqk::ostrel::connect {

// "RRGGBB" or "#RRGGBB", exactly six hex digits, as an RGB colour with the plain pair values
// 0 to 255 in channels 0 to 2. Any other text gives nothing: a sign, blank or "0x" inside a
// pair would otherwise slip through a lenient number reader into a channel out of range.
std::optional<ExcColor> parseReferenceColor(std::string_view text);

}  // namespace zqk::ostrel::connect
