#include "core/utils/step_escapes.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace zqk {
namespace {

std::optional<unsigned> hexDigitValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') {
        return static_cast<unsigned>(c - L'0');
    }
    if (c >= L'A' && c <= L'F') {
        return static_cast<unsigned>(c - L'A' + 10);
    }
    if (c >= L'a' && c <= L'f') {
        return static_cast<unsigned>(c - L'a' + 10);
    }
    return std::nullopt;
}

// The value of the hex digits text[at, at + count), when all of them are hex digits.
std::optional<unsigned> hexValue(const std::wstring& text, std::size_t at, std::size_t count) {
    unsigned value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const std::optional<unsigned> digit = hexDigitValue(text[i]);
        if (!digit) {
            return std::nullopt;
        }
        value = value * 16 + *digit;
    }
    return value;
}

// Leaves out 0x20 and below, and the surrogates 0xD800 to 0xDFFF, which are no characters on their
// own.
bool isPlainUtf16Unit(unsigned value) {
    return (value >= 0x21 && value <= 0xD7FF) || (value >= 0xE000 && value <= 0xFFFF);
}

// "\X\hh" at p (the caller has seen the backslash at p + 2).
void decodeEightBitDirective(std::wstring& text, std::size_t p) {
    const std::optional<unsigned> value = hexValue(text, p + 3, 2);
    if (value && *value >= 0x21) {
        text.replace(p, 5, 1, static_cast<wchar_t>(*value));
    }
}

// "\X2\" groups "\X0\" at p.
void decodeSixteenBitDirective(std::wstring& text, std::size_t p) {
    constexpr std::wstring_view open = L"\\X2\\";
    constexpr std::wstring_view close = L"\\X0\\";
    // The shortest directive is 4 + 4 + 4 = 12 characters, so its last index is p + 11.
    if (p + 11 >= text.size() || std::wstring_view(text).substr(p, open.size()) != open) {
        return;
    }
    // Searching from p + 8 demands at least one group. For "\X2\00410042\X0\" at 0, end is 12 and
    // (12 - 4) / 4 gives 2 groups.
    const std::size_t end = text.find(close, p + 8);
    if (end == std::wstring::npos || (end - p) % 4 != 0) {
        return;
    }
    const std::size_t groups = (end - p - 4) / 4;
    std::wstring units;
    units.reserve(groups);
    for (std::size_t g = 0; g < groups; ++g) {
        const std::optional<unsigned> value = hexValue(text, p + 4 + 4 * g, 4);
        if (!value || !isPlainUtf16Unit(*value)) {
            return;
        }
        units.push_back(static_cast<wchar_t>(*value));
    }
    text.replace(p, end + close.size() - p, units);
}

}  // namespace

std::wstring decodeStepEscapes(std::wstring text) {
    constexpr std::wstring_view mark = L"\\X";
    // Going on from p + 1 keeps a backslash just decoded at p from opening a new mark, and gets
    // past a directive left undecoded.
    for (std::size_t p = text.find(mark); p != std::wstring::npos; p = text.find(mark, p + 1)) {
        if (p + 4 < text.size() && text[p + 2] == L'\\') {
            decodeEightBitDirective(text, p);
        } else {
            decodeSixteenBitDirective(text, p);
        }
    }
    return text;
}

}  // namespace zqk
