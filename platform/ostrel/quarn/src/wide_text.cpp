/*
 * Converts between wide strings and UTF-8, replacing what is not valid with U+FFFD instead of
 * failing. A wide unit is taken as one whole code point in both directions, so surrogate pairs are
 * not joined.
 */
#include "wide_text.h"

#include <utf8.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace ostrel::quarn {

namespace {
constexpr std::uint32_t kReplacement = 0xFFFD;

// Refuses surrogates (D800 to DFFF) and values above 10FFFF, because utf8::append throws on them.
bool isScalarValue(std::uint32_t codePoint) {
    return codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}
}  // namespace

std::string wideToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (const wchar_t unit : text) {
        const auto codePoint = static_cast<std::uint32_t>(unit);
        utf8::append(isScalarValue(codePoint) ? codePoint : kReplacement, std::back_inserter(out));
    }
    return out;
}

std::wstring utf8ToWide(std::string_view text) {
    // Names are mostly ASCII: that prefix widens unit by unit, with no decoding.
    const auto nonAscii = std::find_if(text.begin(), text.end(),
                                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // For "Bäume" this copies "B"; the decoding below starts at the first byte of "ä".
    std::wstring out(text.begin(), nonAscii);
    if (nonAscii == text.end()) return out;
    out.reserve(text.size());
    if (utf8::is_valid(nonAscii, text.end())) {
        utf8::unchecked::utf8to32(nonAscii, text.end(), std::back_inserter(out));
        return out;
    }
    // Repairs into a UTF-8 copy first, since the checked utf8to32 throws on an invalid sequence.
    std::string valid;
    utf8::replace_invalid(nonAscii, text.end(), std::back_inserter(valid), kReplacement);
    utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(out));
    return out;
}

}  // namespace ostrel::quarn
