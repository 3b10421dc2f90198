#pragma once

#include <string>

namespace zqk {

// Decodes the two character-encoding directives of ISO 10303-21 strings that names carry:
// "\X\" with two hex digits (one character of 0x21 to 0xFF) and "\X2\" with whole groups of
// four hex digits up to "\X0\" (one UTF-16 unit each, never a surrogate or a value below
// 0x21). A directive that does not decode completely is left as it is; so are all other
// directives. Never fails.
std::wstring decodeStepEscapes(std::wstring text);

}  // namespace zqk
