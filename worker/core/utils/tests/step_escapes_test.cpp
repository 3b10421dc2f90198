#include "core/utils/step_escapes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace zqk {
namespace {

struct Case {
    const wchar_t* input;
    std::wstring expected;
};

// Wide text as plain ASCII: printable characters as they are, others as \uXXXX.
std::string readable(const std::wstring& text) {
    std::string out;
    for (const wchar_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escaped[16];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
            out += escaped;
        }
    }
    return out;
}

// Names the case in the test list and in failure messages instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << '"' << readable(c.input) << "\" -> \"" << readable(c.expected) << '"';
}

class DecodeStepEscapesTest : public ::testing::TestWithParam<Case> {};

TEST_P(DecodeStepEscapesTest, Decodes) {
    EXPECT_EQ(decodeStepEscapes(GetParam().input), GetParam().expected) << "input " << GetParam().input;
}

const Case kCases[] = {
    // Nothing to decode.
    {L"", L""},
    {L"Bolt M8", L"Bolt M8"},
    {L"\\X", L"\\X"},
    {L"A\\X", L"A\\X"},
    {L"A\\XB", L"A\\XB"},
    {L"\\X\\E", L"\\X\\E"},
    {L"\\x\\E9", L"\\x\\E9"},  // the mark is a capital X only
    {L"\\S\\a\\P A\\X4\\0001F600\\X0\\", L"\\S\\a\\P A\\X4\\0001F600\\X0\\"},

    // \X\hh: one character of 0x21 to 0xFF.
    {L"A\\X\\E9B", L"A\u00E9B"},
    {L"A\\X\\e9B", L"A\u00E9B"},
    {L"\\X\\21", L"!"},
    {L"A\\X\\20B", L"A\\X\\20B"},
    {L"A\\X\\1FB", L"A\\X\\1FB"},
    {L"A\\X\\G1B", L"A\\X\\G1B"},
    {L"A\\X\\E9", L"A\u00E9"},  // a directive at the very end
    {L"\\X\\C4\\X\\D6", L"\u00C4\u00D6"},
    {L"\\X\\20\\X\\41", L"\\X\\20A"},  // an undecodable directive does not stop the next one

    // \X2\ groups \X0\: UTF-16 units.
    {L"\\X2\\00410042\\X0\\", L"AB"},
    {L"\\X2\\00e9\\X0\\", L"\u00E9"},
    {L"x\\X2\\00410042\\X0\\y", L"xABy"},
    {L"\\X2\\0041\\X0\\", L"A"},
    {L"\\X2\\FFFF\\X0\\", L"\uFFFF"},
    {L"\\X2\\E000D7FF\\X0\\", L"\uE000\uD7FF"},
    {L"\\X2\\004100\\X0\\", L"\\X2\\004100\\X0\\"},          // groups do not fill fours
    {L"\\X2\\D83D\\X0\\", L"\\X2\\D83D\\X0\\"},              // a surrogate unit
    {L"\\X2\\0041DFFF\\X0\\", L"\\X2\\0041DFFF\\X0\\"},      // one bad group spoils all
    {L"\\X2\\0020\\X0\\", L"\\X2\\0020\\X0\\"},              // below 0x21
    {L"\\X2\\00G1\\X0\\", L"\\X2\\00G1\\X0\\"},              // not hex
    {L"\\X2\\0041", L"\\X2\\0041"},                          // no end directive
    {L"\\X2\\\\X0\\", L"\\X2\\\\X0\\"},                      // no group at all
    {L"\\X2\\00410042\\X0\\\\X2\\00430044\\X0\\", L"ABCD"},  // two directives
    {L"\\X2\\00C4\\X0\\ und \\X\\D6", L"\u00C4 und \u00D6"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DecodeStepEscapesTest, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace zqk
