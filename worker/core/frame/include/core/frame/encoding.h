#pragma once
// The only conversions between UTF-8, the process's wide texts, UTF-16 and the narrow log.
// Wide texts are UTF-32 in the process (32-bit wchar_t); the "ANSI code page" is UTF-8.
#include <string>
#include <string_view>

namespace mp {

// UTF-8 to wide. Invalid sequences become U+FFFD; a null pointer or empty text gives "".
std::wstring utf8ToWide(const char* text);
std::wstring utf8ToWide(std::string_view text);

// Wide to the ANSI code page (UTF-8). A character that is no Unicode scalar value (a surrogate,
// or beyond U+10FFFF) becomes '?', the code page's default character.
std::string wideToAnsi(const wchar_t* text);
std::string wideToAnsi(std::wstring_view text);

// Wide to UTF-16 units, as they cross to the parent. A character that is no Unicode scalar
// value becomes U+FFFD.
std::u16string wideToUtf16(std::wstring_view text);
// Number of UTF-16 units wideToUtf16 would give, without building them.
std::size_t utf16Length(std::wstring_view text);

// Encodes wide characters into UTF-16 units piece by piece, so that a text can be cut into
// pieces of an exact number of units: a character that needs two units while only one is
// left gives its high surrogate in this piece and its low surrogate first in the next.
class Utf16Encoder {
public:
    explicit Utf16Encoder(std::wstring_view text) : m_src(text.data()), m_end(text.data() + text.size()) {}
    // Fills at most `room` units; gives how many it wrote (fewer only when the text ended).
    std::size_t fill(char16_t* dst, std::size_t room);
    bool done() const { return m_src == m_end && m_carry == 0; }

private:
    const wchar_t* m_src;
    const wchar_t* m_end;
    char16_t m_carry = 0;
};

// UTF-16 units to wide. An unpaired surrogate becomes U+FFFD.
std::wstring utf16ToWide(std::u16string_view units);

// Decodes UTF-16 units piece by piece, so that a surrogate pair cut between two pieces survives.
class Utf16Decoder {
public:
    explicit Utf16Decoder(std::wstring& out) : m_out(out) {}
    void append(const char16_t* units, std::size_t count);
    // A piece received straight into the text: pieceRoom makes room at the text's end for a
    // piece of at most `bytes` bytes of UTF-16LE and gives where those bytes go; widenPiece
    // then widens the `received` bytes there in place (an odd last byte is dropped). The
    // text's room grows by doubling, so pieces cost linear time.
    void* pieceRoom(std::size_t bytes);
    void widenPiece(std::size_t received);
    // Ends the text: a high surrogate still waiting for its partner becomes U+FFFD.
    void finish();

private:
    wchar_t* decode(const unsigned char* bytes, std::size_t count, wchar_t* out);

    std::wstring& m_out;
    char16_t m_pendingHigh = 0;
    std::size_t m_roomStart = 0;
    const unsigned char* m_roomBytes = nullptr;
};

}  // namespace mp
