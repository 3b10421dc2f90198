#include "core/frame/encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <iterator>

#include <utf8.h>

#include "vector_clones.h"

namespace mp {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

constexpr std::size_t kDecodeBlock = 32;

// One block of units below the surrogates, widened. The caller makes sure the block's bytes
// and its output do not overlap, which lets the compiler turn it into vector code.
inline void widenBlock(const unsigned char* __restrict units, wchar_t* __restrict out) {
    for (std::size_t k = 0; k < kDecodeBlock; ++k) {
        char16_t unit;
        std::memcpy(&unit, units + 2 * k, sizeof unit);
        out[k] = static_cast<wchar_t>(unit);
    }
}

}  // namespace

std::wstring utf8ToWide(std::string_view text) {
    std::wstring out;
    if (text.empty()) return out;
    out.reserve(text.size());
    const char* it = text.data();
    const char* end = it + text.size();
    while (it < end) {
        const char* before = it;
        try {
            out.push_back(static_cast<wchar_t>(utf8::next(it, end)));
        } catch (const utf8::exception&) {
            // Skip the bad lead byte and whatever continuation bytes follow it.
            it = before + 1;
            while (it < end && (static_cast<unsigned char>(*it) & 0xC0) == 0x80) ++it;
            out.push_back(static_cast<wchar_t>(kReplacement));
        }
    }
    return out;
}

std::wstring utf8ToWide(const char* text) {
    if (text == nullptr) return {};
    return utf8ToWide(std::string_view(text, std::strlen(text)));
}

std::string wideToAnsi(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t w : text) {
        const auto c = static_cast<char32_t>(w);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (!isScalarValue(c)) {
            out.push_back('?');
        } else {
            utf8::append(static_cast<uint32_t>(c), std::back_inserter(out));
        }
    }
    return out;
}

std::string wideToAnsi(const wchar_t* text) {
    if (text == nullptr) return {};
    return wideToAnsi(std::wstring_view(text, std::wcslen(text)));
}

ZQK_VECTOR_CLONES std::size_t utf16Length(std::wstring_view text) {
    // Blocks of a fixed length, so that the compiler turns the count into vector code.
    constexpr std::size_t kBlock = 32;
    const wchar_t* p = text.data();
    const wchar_t* const end = p + text.size();
    std::size_t units = text.size();
    for (; end - p >= static_cast<std::ptrdiff_t>(kBlock); p += kBlock) {
        std::uint32_t extra = 0;
        for (std::size_t i = 0; i < kBlock; ++i)
            extra += (static_cast<std::uint32_t>(p[i]) - 0x10000u) < 0x100000u ? 1u : 0u;
        units += extra;
    }
    for (; p < end; ++p) units += (static_cast<std::uint32_t>(*p) - 0x10000u) < 0x100000u ? 1 : 0;
    return units;
}

std::u16string wideToUtf16(std::wstring_view text) {
    std::u16string out(utf16Length(text), u'\0');
    Utf16Encoder(text).fill(out.data(), out.size());
    return out;
}

ZQK_VECTOR_CLONES std::size_t Utf16Encoder::fill(char16_t* dst, std::size_t room) {
    char16_t* out = dst;
    char16_t* const outEnd = dst + room;
    if (m_carry != 0 && out < outEnd) {
        *out++ = m_carry;
        m_carry = 0;
    }
    constexpr std::ptrdiff_t kBlock = 32;
    while (out < outEnd && m_src < m_end) {
        if (outEnd - out >= kBlock && m_end - m_src >= kBlock) {
            // Runs below the surrogates need no decisions; narrow them in blocks of fixed
            // length, which the compiler turns into vector code.
            std::uint32_t high = 0;
            for (std::ptrdiff_t i = 0; i < kBlock; ++i) high |= static_cast<std::uint32_t>(m_src[i]);
            if (high < 0xD800) {
                for (std::ptrdiff_t i = 0; i < kBlock; ++i) out[i] = static_cast<char16_t>(m_src[i]);
                out += kBlock;
                m_src += kBlock;
                continue;
            }
        }
        const auto c = static_cast<char32_t>(*m_src++);
        if (c < 0xD800 || (c > 0xDFFF && c <= 0xFFFF)) {
            *out++ = static_cast<char16_t>(c);
        } else if (c > 0xFFFF && c <= 0x10FFFF) {
            const char32_t v = c - 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (v >> 10));
            const auto low = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
            if (out < outEnd) {
                *out++ = low;
            } else {
                m_carry = low;
            }
        } else {
            *out++ = static_cast<char16_t>(kReplacement);
        }
    }
    return static_cast<std::size_t>(out - dst);
}

// The units are read through memcpy, so the output may share memory with them: a piece
// widened in place writes only where every unit has been read (see pieceRoom).
ZQK_VECTOR_CLONES wchar_t* Utf16Decoder::decode(const unsigned char* bytes, std::size_t count, wchar_t* out) {
    const auto unitAt = [bytes](std::size_t i) {
        char16_t unit;
        std::memcpy(&unit, bytes + 2 * i, sizeof unit);
        return unit;
    };
    constexpr std::size_t kBlock = kDecodeBlock;
    std::size_t i = 0;
    while (i < count) {
        if (m_pendingHigh == 0 && count - i >= kBlock) {
            // Runs without surrogates need no decisions; widen them in blocks of fixed length.
            std::uint32_t surrogates = 0;
            for (std::size_t k = 0; k < kBlock; ++k) surrogates |= (unitAt(i + k) & 0xF800u) == 0xD800u ? 1u : 0u;
            const auto* blockBytes = bytes + 2 * i;
            const auto* outBytes = reinterpret_cast<const unsigned char*>(out);
            // In place, the last blocks of a piece may write over their own units.
            const bool apart = outBytes + kBlock * sizeof(wchar_t) <= blockBytes || blockBytes + 2 * kBlock <= outBytes;
            if (surrogates == 0 && apart) {
                widenBlock(blockBytes, out);
                out += kBlock;
                i += kBlock;
                continue;
            }
        }
        const char16_t u = unitAt(i++);
        if (m_pendingHigh != 0) {
            if (u >= 0xDC00 && u <= 0xDFFF) {
                const char32_t c = 0x10000 + ((static_cast<char32_t>(m_pendingHigh) - 0xD800) << 10) +
                                   (static_cast<char32_t>(u) - 0xDC00);
                *out++ = static_cast<wchar_t>(c);
                m_pendingHigh = 0;
                continue;
            }
            *out++ = static_cast<wchar_t>(kReplacement);
            m_pendingHigh = 0;
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            m_pendingHigh = u;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            *out++ = static_cast<wchar_t>(kReplacement);
        } else {
            *out++ = static_cast<wchar_t>(u);
        }
    }
    return out;
}

void Utf16Decoder::append(const char16_t* units, std::size_t count) {
    // Write through a pointer into room made once per piece; the string is trimmed at the end.
    // One unit more than the piece: a high surrogate left over from the last piece may give
    // U+FFFD before the piece's first character.
    const std::size_t start = m_out.size();
    m_out.resize(start + count + 1);
    wchar_t* end = decode(reinterpret_cast<const unsigned char*>(units), count, m_out.data() + start);
    m_out.resize(static_cast<std::size_t>(end - m_out.data()));
}

// The room holds the piece's bytes at its end. Widening walks forward, writing character o
// (4 bytes at 4o) once unit i >= o - 1 has been read (the -1: a U+FFFD for a surrogate left
// over from the last piece); with two wide units of room beyond half the piece's bytes, a
// write never reaches a unit not yet read.
void* Utf16Decoder::pieceRoom(std::size_t bytes) {
    constexpr std::size_t kSlack = 2;
    const std::size_t room = (bytes + 1) / 2 + kSlack;
    m_roomStart = m_out.size();
    if (m_out.capacity() - m_roomStart < room) m_out.reserve(std::max(2 * m_out.capacity(), m_roomStart + room));
    // C++20 cannot grow a string without filling the new part: the room is zeroed here, one
    // piece at a time, so the piece lands in memory the fill has just brought into the cache.
    m_out.resize(m_roomStart + room);
    auto* roomEnd = reinterpret_cast<unsigned char*>(m_out.data() + m_out.size());
    m_roomBytes = roomEnd - bytes;
    return const_cast<unsigned char*>(m_roomBytes);
}

void Utf16Decoder::widenPiece(std::size_t received) {
    wchar_t* end = decode(m_roomBytes, received / 2, m_out.data() + m_roomStart);
    m_out.resize(static_cast<std::size_t>(end - m_out.data()));
    m_roomBytes = nullptr;
}

void Utf16Decoder::finish() {
    if (m_pendingHigh != 0) {
        m_out.push_back(static_cast<wchar_t>(kReplacement));
        m_pendingHigh = 0;
    }
}

std::wstring utf16ToWide(std::u16string_view units) {
    std::wstring out;
    out.reserve(units.size() + 1);  // the decoder asks for one unit of room beyond the text
    Utf16Decoder decoder(out);
    decoder.append(units.data(), units.size());
    decoder.finish();
    return out;
}

}  // namespace mp
