#pragma once
// Conversions between the engine's wide texts and the UTF-8 of files and paths.
#include <string>
#include <string_view>

namespace ostrel::quarn {

// Code units that are no Unicode scalar value become U+FFFD.
std::string wideToUtf8(std::wstring_view text);
// Invalid sequences become U+FFFD.
std::wstring utf8ToWide(std::string_view text);

}  // namespace ostrel::quarn
