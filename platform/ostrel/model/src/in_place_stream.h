#pragma once
// A RapidJSON input stream that the reader parses in place: strings are unescaped over their
// own bytes and numbers are handed over as the text where they stand, so neither is copied
// onto the parser's stack. Unlike RapidJSON's in-place stream it has an explicit length, so
// a NUL byte inside the buffer is no end of it; past the end it answers NUL.
#include <rapidjson/stream.h>

#include <cstddef>

namespace ostrel::model::detail {

class InPlaceStream {
public:
    using Ch = char;

    // `tokenEnd` is shared by the stream and its copies: see scanned().
    InPlaceStream(char* begin, std::size_t size, std::size_t* tokenEnd)
        : m_begin(begin), m_end(begin + size), m_read(begin), m_tokenEnd(tokenEnd) {}

    Ch Peek() const { return m_read == m_end ? '\0' : *m_read; }
    Ch Take() { return m_read == m_end ? '\0' : *m_read++; }
    std::size_t Tell() const { return static_cast<std::size_t>(m_read - m_begin); }

    // Unescaped text is never longer than its source, so writing trails reading.
    Ch* PutBegin() { return m_write = m_read; }
    void Put(Ch c) { *m_write++ = c; }
    void Flush() {}
    // Called by the copy that read a string, just past its closing quote.
    std::size_t PutEnd(Ch* begin) {
        markTokenEnd(m_read);
        return static_cast<std::size_t>(m_write - begin);
    }

    void markTokenEnd(const char* end) { *m_tokenEnd = static_cast<std::size_t>(end - m_begin); }
    // How far the parser has read. While a handler runs for a string or a number, the
    // parser's own stream still stands at the token's first byte (its copy reads on), so the
    // token's end is taken from the mark.
    std::size_t scanned() const { return Tell() > *m_tokenEnd ? Tell() : *m_tokenEnd; }

private:
    char* m_begin;
    char* m_end;
    char* m_read;
    std::size_t* m_tokenEnd;
    char* m_write = nullptr;
};

}  // namespace ostrel::model::detail

// The parser copies the stream into a local while it reads a number and asks the original
// (still at the number's first byte) for PutBegin: that is how it finds the number's text.
template <>
struct rapidjson::StreamTraits<ostrel::model::detail::InPlaceStream> {
    enum { copyOptimization = 1 };
};
