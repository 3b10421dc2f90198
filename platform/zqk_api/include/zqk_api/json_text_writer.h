#pragma once
// The library's compact JSON writer over a wide text: what toJsonText writes a document with,
// and what the records write their envelope text with, value by value, without a document.
#include "zqk_api/json.h"

#include <rapidjson/writer.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace zqk {

// A RapidJSON output stream that writes straight into the text handed back, so a large text
// is not built in a buffer first and copied out of it. The text is grown ahead of the writing
// and cut to what was written by finish().
class WideTextStream {
public:
    using Ch = wchar_t;
    WideTextStream(std::wstring& text, std::size_t expectedLength) : text_(text) {
        text_.resize(std::max<std::size_t>(expectedLength, 256));
        next_ = text_.data();
        end_ = next_ + text_.size();
    }
    void Put(wchar_t c) {
        Reserve(1);
        PutUnsafe(c);
    }
    // Called for every value and character run: kept inline, the growing out of line.
    [[gnu::always_inline]] void Reserve(std::size_t count) {
        if (static_cast<std::size_t>(end_ - next_) < count) [[unlikely]]
            grow(count);
    }
    void PutUnsafe(wchar_t c) { *next_++ = c; }
    void write(const wchar_t* text, std::size_t count) {
        Reserve(count);
        std::char_traits<wchar_t>::copy(next_, text, count);
        next_ += count;
    }
    void Flush() {}
    void finish() { text_.resize(static_cast<std::size_t>(next_ - text_.data())); }

private:
    [[gnu::noinline]] void grow(std::size_t count) {
        const auto used = static_cast<std::size_t>(next_ - text_.data());
        text_.resize(std::max(2 * text_.size(), used + count));
        next_ = text_.data() + used;
        end_ = text_.data() + text_.size();
    }

    std::wstring& text_;
    wchar_t* next_ = nullptr;
    wchar_t* end_ = nullptr;
};

}  // namespace zqk

namespace rapidjson {
template <>
inline void PutReserve(zqk::WideTextStream& stream, size_t count) {
    stream.Reserve(count);
}
template <>
inline void PutUnsafe(zqk::WideTextStream& stream, wchar_t c) {
    stream.PutUnsafe(c);
}
}  // namespace rapidjson

namespace zqk {

// Refuses NaN and infinite numbers (the call answers false), as the document writer does.
class JsonTextWriter : public rapidjson::Writer<WideTextStream, JsonEncoding, JsonEncoding> {
public:
    explicit JsonTextWriter(WideTextStream& stream) : Writer(stream) {}

    // A key given as the text a writer wrote for it (quotes and all): copied, not escaped
    // again, with the same separator Key would write before it.
    void writtenKey(std::wstring_view text) {
        Prefix(rapidjson::kStringType);
        os_->write(text.data(), text.size());
    }
};

// What every writer raises for a value JSON cannot carry.
[[noreturn]] void throwUnwritableNumber();

}  // namespace zqk
