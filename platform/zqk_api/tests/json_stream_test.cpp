// Parsing the rest of a wide stream: the whole rest is read, whatever the stream holds at hand.
#include "zqk_api/json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace zqk {
namespace {

// A stream buffer that hands out its text a few characters at a time and tells nothing of
// what is left, as a file or a pipe would.
class TricklingBuffer : public std::wstreambuf {
public:
    explicit TricklingBuffer(std::wstring text) : m_text(std::move(text)) {}

protected:
    int_type underflow() override {
        if (m_next >= m_text.size()) return traits_type::eof();
        const std::size_t count = std::min<std::size_t>(7, m_text.size() - m_next);
        wchar_t* begin = m_text.data() + m_next;
        setg(begin, begin, begin + count);
        m_next += count;
        return traits_type::to_int_type(*begin);
    }

private:
    std::wstring m_text;
    std::size_t m_next = 0;
};

// An array of `count` strings, longer than one read block when count is large.
std::wstring arrayText(std::size_t count) {
    std::wstring text = L"[";
    for (std::size_t i = 0; i < count; ++i) text += (i ? L",\"" : L"\"") + std::to_wstring(i) + L"\"";
    return text + L"]";
}

TEST(JsonStream, TheWholeRestIsParsedWhateverTheStreamHoldsAtHand) {
    for (std::size_t count : {0u, 1u, 20000u}) {
        const std::wstring text = arrayText(count);
        {
            TricklingBuffer buffer(text);
            std::wistream in(&buffer);
            JsonDocument document;
            parseJson(in, document);
            ASSERT_TRUE(document.IsArray());
            EXPECT_EQ(document.Size(), count);
        }
        {
            // A string stream already read in part: the parse starts where it stands.
            std::wistringstream in(L"skip" + text);
            wchar_t skipped[4];
            in.read(skipped, 4);
            JsonDocument document;
            parseJson(in, document);
            ASSERT_TRUE(document.IsArray());
            EXPECT_EQ(document.Size(), count);
        }
    }
}

TEST(JsonStream, TextAfterTheValueIsStillAnError) {
    std::wistringstream in(arrayText(3) + L" x");
    JsonDocument document;
    EXPECT_THROW(parseJson(in, document), JsonReadError);
}

}  // namespace
}  // namespace zqk
