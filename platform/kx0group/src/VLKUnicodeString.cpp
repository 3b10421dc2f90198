/*
 * Converts between UTF-8 and wide text, with one wchar_t for each code point.
 */
#include "kx0group/VLKUnicodeString.h"

#include <utf8.h>

#include <cstring>
#include <iterator>

VLKUnicodeString::VLKUnicodeString(const char* utf8) {
    if (!utf8) return;
    std::string valid;
    const char* end = utf8 + std::strlen(utf8);
    // Must come first, because utf8to32 throws on malformed input.
    utf8::replace_invalid(utf8, end, std::back_inserter(valid));
    std::u32string wide = utf8::utf8to32(valid);
    text_.assign(wide.begin(), wide.end());
}

std::string VLKUnicodeString::ToUtf8() const {
    std::string out;
    for (wchar_t c : text_) {
        auto code = static_cast<uint32_t>(c);
        // Surrogates and values above 0x10FFFF have no UTF-8 form and would make append throw;
        // 0xD800, for example, is written as U+FFFD.
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
        utf8::append(static_cast<char32_t>(code), std::back_inserter(out));
    }
    return out;
}
