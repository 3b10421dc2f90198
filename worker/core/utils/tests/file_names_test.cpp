/*
 * Checks the two path helpers with tables of inputs and expected results, one loop per table. Each
 * failure message prints its row's input, so a failing row can be told from the others.
 */
#include "core/utils/file_names.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

TEST(MatchesFileNamePatternTest, MatchesOnlyTheWholeText) {
    struct Case {
        const wchar_t* text;
        const wchar_t* pattern;
        bool expected;
    };
    // In the first row ".*\.asm" leaves ".3" over, so the whole text does not match; the second
    // pattern takes in the number too.
    const Case cases[] = {
        {L"a.asm.3", L".*\\.asm", false},
        {L"a.asm.3", L".*\\.asm\\.\\d+", true},
        {L"a.asm", L".*\\.asm", true},
        {L"a.asm", L"\\.asm", false},    // a search would find it; a full match does not
        {L"a.ASM", L".*\\.asm", false},  // case-sensitive
        {L"", L".*", true},
        {L"", L".+", false},
        {L"\u00E9.prt", L".\\.prt", true},
        {L"part.prt.12", L".*\\.prt(\\.[0-9]+)?", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchesFileNamePattern(c.text, c.pattern), c.expected) << c.text << " ~ " << c.pattern;
    }
}

TEST(MatchesFileNamePatternTest, InvalidPatternRaisesTheRegexError) {
    // The group is never closed, so building the expression throws before any text is compared.
    EXPECT_THROW(matchesFileNamePattern(L"a.prt", L"(.*"), std::regex_error);
    EXPECT_THROW(matchesFileNamePattern(L"a.prt", L"[a-"), std::regex_error);
}

TEST(GetParentDirectoryTest, DropsTheLastElementAndItsSeparators) {
    struct Case {
        const wchar_t* path;
        const wchar_t* expected;
    };
    // For "C:\a.prt" the part after the root starts at 3 and the end moves back from 8 to 3,
    // leaving "C:\". For "\\server\share" the root name is 8 long, so the separator at index 8
    // stays.
    const Case cases[] = {
        {L"C:\\models\\a.prt", L"C:\\models"},
        {L"C:/models/a.prt", L"C:/models"},
        {L"C:\\models/sub\\a.prt", L"C:\\models/sub"},
        {L"/home/user/a.prt", L"/home/user"},
        {L"models\\\\a.prt", L"models"},
        {L"C:\\models\\", L"C:\\models"},
        {L"a.prt", L""},
        {L"", L""},
        // A root remains.
        {L"C:\\a.prt", L"C:\\"},
        {L"C:\\", L"C:\\"},
        {L"C:a.prt", L"C:"},
        {L"C:", L"C:"},
        {L"/a.prt", L"/"},
        {L"\\", L"\\"},
        {L"\\\\server\\share\\a.prt", L"\\\\server\\share"},
        {L"\\\\server\\share", L"\\\\server\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getParentDirectory(c.path), c.expected) << "path " << c.path;
    }
}

}  // namespace
