/*
 * Checks how a format decides from a path alone whether a file belongs to it, and what the
 * ready-made importer and exporter lists answer. Two parameterized suites feed tables of paths,
 * each with its expected answer, to a format built anew for each case: one with plain endings, one
 * that also takes a version number after the ending. The remaining tests call the list functions,
 * check that each call builds new formats, and try endings on the first format of a list.
 */
#include "zqk_api/format.h"
#include "zqk_api/format_lists.h"

#include <gtest/gtest.h>

namespace zqk {
namespace {

// Holds a bare pointer, so the path must outlive the test run, as the string literals in the
// tables do.
struct PathCase {
    const wchar_t* path;
    bool accepted;
};

// Empty, because it only ties the path table to its test.
class StepFormat : public ::testing::TestWithParam<PathCase> {};

TEST_P(StepFormat, DecidesByTheLastComponentsEnding) {
    Format format(L"STEP", {L"stp", L"step"});
    EXPECT_EQ(format.is(GetParam().path), GetParam().accepted) << testing::PrintToString(std::wstring(GetParam().path));
}

// Only the part after the last slash or backslash counts, so "dir.stp/file" is refused. The ending
// needs its dot and a name before it, which rules out "a_stp", "stp" and ".stp". Case is ignored,
// a trailing space is not trimmed, and "a.stp.3" fails because this format was built without
// versions.
INSTANTIATE_TEST_SUITE_P(Cases, StepFormat,
                         ::testing::Values(PathCase{L"a.stp", true}, PathCase{L"C:\\dir\\PART.STP", true},
                                           PathCase{L"/x/y/Part.StEp", true}, PathCase{L"dir.stp/file", false},
                                           PathCase{L"dir.stp\\file.txt", false}, PathCase{L".stp", false},
                                           PathCase{L"stp", false}, PathCase{L"a.stpx", false},
                                           PathCase{L"a_stp", false}, PathCase{L"", false}, PathCase{L"a.stp.3", false},
                                           PathCase{L"a.stp ", false}));

class VersionedFormat : public ::testing::TestWithParam<PathCase> {};

TEST_P(VersionedFormat, AcceptsNumberedVersions) {
    // The third argument turns numbered versions on; the plain ending stays accepted.
    Format format(L"Creo", {L"prt"}, true);
    EXPECT_EQ(format.is(GetParam().path), GetParam().accepted) << testing::PrintToString(std::wstring(GetParam().path));
}

// A version is one or more digits and nothing else: "12" passes, while an empty one and "1a" do
// not. What stands before it must still be a name with a listed ending, so ".prt.1" and
// "gear.asm.1" fail.
INSTANTIATE_TEST_SUITE_P(Cases, VersionedFormat,
                         ::testing::Values(PathCase{L"gear.prt", true}, PathCase{L"gear.prt.12", true},
                                           PathCase{L"gear.prt.", false}, PathCase{L"gear.prt.1a", false},
                                           PathCase{L".prt.1", false}, PathCase{L"gear.asm.1", false}));

TEST(FormatLists, EveryListIsFreshAndNonEmpty) {
    using List = FormatList (*)();
    // Holds the functions themselves and not their results, so the loop can call each one twice.
    const List lists[] = {
        ImporterFormats::tesk,     ImporterFormats::velkorV4,  ImporterFormats::velkorV5, ImporterFormats::creo,
        ImporterFormats::nx,       ImporterFormats::solidEdge, ImporterFormats::iges,     ImporterFormats::inventor,
        ImporterFormats::jt,       ImporterFormats::parasolid, ImporterFormats::grivelt,  ImporterFormats::step,
        ImporterFormats::stl,      ImporterFormats::vda,       ImporterFormats::xqrm,     ExporterFormats::tesk,
        ExporterFormats::velkorV4, ExporterFormats::velkorV5,  ExporterFormats::iges,     ExporterFormats::parasolid,
        ExporterFormats::step,     ExporterFormats::vda,       ExporterFormats::xqrm,     ExporterFormats::pdf};
    for (List list : lists) {
        FormatList first = list();
        FormatList second = list();
        ASSERT_FALSE(first.empty());
        // Compares the two format objects by identity: callers of the same function must not share
        // one.
        EXPECT_NE(first[0], second[0]);
        EXPECT_FALSE(first[0]->extensions().empty());
    }
}

TEST(FormatLists, SuffixesTheImportersTestBelongToTheirFormats) {
    EXPECT_TRUE(ImporterFormats::velkorV5()[0]->is(L"a.vlkproduct"));
    EXPECT_TRUE(ImporterFormats::velkorV5()[0]->is(L"a.qvr"));
    EXPECT_TRUE(ImporterFormats::inventor()[0]->is(L"a.iam"));
    EXPECT_TRUE(ImporterFormats::grivelt()[0]->is(L"a.grvasm"));
    EXPECT_TRUE(ImporterFormats::tesk()[0]->is(L"a.akvb"));
    EXPECT_TRUE(ImporterFormats::tesk()[0]->is(L"a.akvt"));
}

TEST(FormatLists, AssemblyPathsTheExportersTestBelongToTheirFormats) {
    // Both spellings of the endings, with and without the leading "a", must be taken, one of them
    // in capitals behind a directory.
    for (const wchar_t* path : {L"a.akvt", L"C:\\m\\A.AKVB", L"a.kvt", L"a.kvb"}) {
        EXPECT_TRUE(ExporterFormats::tesk()[0]->is(path)) << testing::PrintToString(std::wstring(path));
    }
    EXPECT_TRUE(ExporterFormats::velkorV5()[0]->is(L"a.vlkproduct"));
    EXPECT_TRUE(ExporterFormats::velkorV5()[0]->is(L"a.VlkPart"));
    // Still none of the importer-only endings.
    EXPECT_FALSE(ExporterFormats::velkorV5()[0]->is(L"a.qvr"));
}

}  // namespace
}  // namespace zqk
