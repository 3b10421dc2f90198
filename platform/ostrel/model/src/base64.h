#pragma once
// Base64 of kernel file data (standard alphabet, padded, no line breaks).
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::model::detail {

void appendBase64(const std::vector<unsigned char>& bytes, std::string& out);
// False for anything but canonical base64: a length that is not a multiple of 4, a character
// outside the alphabet, padding other than at the end, or padding bits that are not zero.
bool decodeBase64(std::string_view text, std::vector<unsigned char>& bytes);

}  // namespace ostrel::model::detail
