#include "wide_text.h"

#include <utf8.h>

#include <cstdint>
#include <iterator>

namespace ostrel::quarn {

namespace {
constexpr std::uint32_t kReplacement = 0xFFFD;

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
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid), kReplacement);
    std::wstring out;
    out.reserve(valid.size());
    utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(out));
    return out;
}

}  // namespace ostrel::quarn
