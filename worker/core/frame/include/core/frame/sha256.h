#pragma once
#include <string>
#include <string_view>

namespace mp {

// SHA-256 (FIPS 180-4) of the text's bytes: 64 lowercase hexadecimal characters.
std::string sha256(std::string_view text);

}  // namespace mp
