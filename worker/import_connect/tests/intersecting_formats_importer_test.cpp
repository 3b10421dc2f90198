// The shared Creo, NX and Solid Edge importer in process: which products' entries the file
// name and the file's first bytes choose, in which order, the import mode the last applier
// with a record leaves, and the log lines of the dispatch.
#include "core/frame/testing/test_folder.h"
#include "import_connect/intersecting_formats_importer.h"
#include "mz_voy/testing/log_capture.h"
#include "option_entries_view.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/options/import_records.h"
#include "zqk_api/parasolid_format_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace zqk::ostrel::connect {
namespace {

using testing::applyFresh;
using testing::Choice;
using testing::importOptions;
using testing::mode;
using testing::record;
using Lines = std::vector<std::string>;

// A case names products twice, once for the records the command holds and once for the appliers
// expected to add entries, so both lists use this one type.
enum class Product { Creo, NX, SolidEdge };

// Records whose entries tell the three products apart wherever they share a name.
std::shared_ptr<imp::OptionsCreo> creoRecord() {
    // Hidden mode 1 is expected as flag true and suppressed mode 2 as flag false. The NX record
    // sets the two the other way round, so entries built from the wrong record fail the comparison
    // even where both products write the same entry name.
    return record<imp::OptionsCreo>([](auto& r) {
        r.setHiddenEntitiesMode(mode<ETranslateHiddenEntitiesModeType>(1));
        r.setSuppressedEntitiesMode(mode<ETranslateSuppressedEntitiesModeType>(2));
        r.setAlternateSearchPaths(L"/creo");
    });
}
std::shared_ptr<imp::OptionsNX> nxRecord() {
    return record<imp::OptionsNX>([](auto& r) {
        // With both wishes set, the expected representation is BRep+Visualization+PMI. The case
        // with neither wish has its own test, DispatchOfNX.
        r.setImportGeometry(true);
        r.setImportVisualization(true);
        r.setHiddenEntitiesMode(mode<ETranslateHiddenEntitiesModeType>(2));
        r.setSuppressedEntitiesMode(mode<ETranslateSuppressedEntitiesModeType>(1));
        r.setTranslateFreeCurvesMode(mode<ETranslateFreeCurvesModeType>(2));
        r.setTranslateFreePointsMode(mode<ETranslateFreePointsModeType>(1));
        r.setAssemblySearchPaths(L"/nx");
        // The preference comes out one lower than it goes in: 1 here is expected as
        // "AssemblyPathPref int 0", and the 2 of the Solid Edge record as "int 1".
        r.setAssemblyPathPreference(mode<EAssemblyPathPrefType>(1));
        r.setImportConfiguration(L"Light");
    });
}
// Free curves on, free planes off: the free points follow the curves.
std::shared_ptr<imp::OptionsSolidEdge> solidEdgeRecord() {
    return record<imp::OptionsSolidEdge>([](auto& r) {
        r.setTranslateFreeCurvesMode(mode<ETranslateFreeCurvesModeType>(1));
        r.setTranslateFreePlanesMode(mode<ETranslateFreePlanesModeType>(2));
        r.setAssemblySearchPaths(L"/se");
        r.setAssemblyPathPreference(mode<EAssemblyPathPrefType>(2));
    });
}

// What each applier adds for those records, for a file in the folder.
Lines entriesOf(Product product, bool assembly, const std::string& folder) {
    // The lines are compared as one ordered list, so their order here is part of the expectation
    // and not just their content. A search path from the record comes first, then a semicolon and
    // the folder of the imported file: for Creo "/creo;" followed by the folder.
    switch (product) {
        case Product::Creo:
            return {assembly ? "Representation text Assembly" : "Representation text BRep+PMI",
                    assembly ? "Flatten flag false" : "Flatten flag true",
                    "TranslateHiddenEntities flag true",
                    "TranslateSuppressedEntities flag false",
                    "AssemblySearchPath wide /creo;" + folder,
                    "FileVersionSupportMode int 2"};
        case Product::NX:
            // The assembly argument plays no part for NX: there is no Flatten line and the
            // representation follows from the two wishes of the record. Dispatch reaches NX only
            // in part cases.
            return {"Representation text BRep+Visualization+PMI",
                    "TranslateHiddenEntities flag false",
                    "TranslateSuppressedEntities flag true",
                    "TranslateFreeCurves flag false",
                    "TranslateFreePoints flag true",
                    "AssemblySearchPath wide /nx;" + folder,
                    "AssemblyPathPref int 0",
                    "ConfigName wide Light"};
        case Product::SolidEdge:
            // Curves mode 1 gives true for the curves and for the points, while planes mode 2
            // gives false for the construction geometries. Were the points to follow the planes,
            // the last line would differ.
            return {assembly ? "Representation text Assembly" : "Representation text BRep+PMI",
                    assembly ? "Flatten flag false" : "Flatten flag true",
                    "AssemblySearchPath wide /se;" + folder,
                    "AssemblyPathPref int 1",
                    "TranslateConstructionGeometries flag false",
                    "TranslateFreeCurves flag true",
                    "TranslateFreePoints flag true"};
    }
    // Reached only by a value outside the enumeration; it gives the function a result on that path
    // as well.
    return {};
}

// One row of the dispatch table. The records and the appliers are separate lists because they can
// differ both ways: a record may be held for a product the dispatch passes over, and a product the
// dispatch calls may have no record and so add nothing.
struct DispatchCase {
    const char* name;
    const char* fileName;
    // An absent value is not the same as a short text: without a value the test writes no file at
    // all, with one it writes exactly these bytes.
    std::optional<std::string> header;  // none: no file there
    std::vector<Product> records;       // the records the command holds
    std::vector<Product> appliers;      // whose entries come, in order
    // Selects the expected Representation and Flatten lines of Creo and Solid Edge. It does not
    // reach the importer, which has only the path and the bytes to go by.
    bool assembly;
    // In the table this is 2 where an assembly's applier had its record and 0 elsewhere, including
    // assemblies for which no called applier had a record.
    std::int32_t mode;
    // Enters the expectation only in rows without a header, because the log line it predicts
    // reports a failed opening. In rows with a header it is descriptive.
    bool opened;           // the dispatch tried to open the file
    const char* splmsstr;  // the SPLMSSTR line's answer; null: no such line
};

// GoogleTest finds this function by argument-dependent lookup and uses it in failure messages;
// without it the parameter would be printed as raw bytes.
void PrintTo(const DispatchCase& c, std::ostream* out) { *out << c.name; }

// With all three records held, the expected appliers depend on the name and the header alone,
// never on a record that happens to be absent.
const std::vector<Product> kAll = {Product::Creo, Product::NX, Product::SolidEdge};
using P = Product;

// clang-format off
const DispatchCase kCases[] = {
    // Numbered versions are Creo's and Solid Edge's own endings are its: the name decides,
    // and the file is never opened (none is there).
    {"VersionedPart", "part.prt.3", std::nullopt, kAll, {P::Creo}, false, 0, false, nullptr},
    {"VersionedAssembly", "model.asm.12", std::nullopt, kAll, {P::Creo}, true, 2, false, nullptr},
    {"SolidEdgePart", "bracket.par", std::nullopt, kAll, {P::SolidEdge}, false, 0, false, nullptr},
    {"SolidEdgeSheetMetal", "sheet.psm", std::nullopt, kAll, {P::SolidEdge}, false, 0, false, nullptr},
    {"AssemblyWithTheCreoMarker", "unit.asm", "#UGC:2 ASSEMBLY 1", kAll, {P::Creo}, true, 2, true, nullptr},
    {"AssemblyWithTheShortMarker", "unit.asm", "x ASSEMBLY", kAll, {P::Creo}, true, 2, true, nullptr},
    {"AssemblyWithoutAMarker", "unit.asm", "SOLIDEDGE compound", kAll, {P::Creo, P::SolidEdge}, true, 2, true, nullptr},
    // Markers are case-sensitive.
    {"AssemblyWithALowerCaseMarker", "unit.asm", "assembly", kAll, {P::Creo, P::SolidEdge}, true, 2, true, nullptr},
    {"PartWithTheCreoMarker", "shaft.prt", "#UGC:2 PART", kAll, {P::Creo}, false, 0, true, nullptr},
    {"PartWithTheShortMarker", "shaft.prt", "A PART", kAll, {P::Creo}, false, 0, true, nullptr},
    {"PartWithoutAMarker", "shaft.prt", "SPLMSSTR unigraphics", kAll, {P::Creo, P::NX}, false, 0, true, "true"},
    {"PartWithNoMarkerAtAll", "shaft.prt", "nothing to see", kAll, {P::Creo, P::NX}, false, 0, true, "false"},
    // Bytes 25 to 32 are read; byte 33 is not.
    {"AssemblyMarkerOnBytes25To32", "late.asm", std::string(24, ' ') + "ASSEMBLY", kAll, {P::Creo}, true, 2, true, nullptr},
    {"AssemblyMarkerEndingOnByte33", "late.asm", std::string(25, ' ') + "ASSEMBLY", kAll, {P::Creo, P::SolidEdge}, true,
     2, true, nullptr},
    {"PartMarkerOnBytes29To32", "late.prt", std::string(28, ' ') + "PART", kAll, {P::Creo}, false, 0, true, nullptr},
    {"SplmsstrOnBytes25To32", "late.prt", std::string(24, ' ') + "SPLMSSTR", kAll, {P::Creo, P::NX}, false, 0, true,
     "true"},
    // A short file leaves spaces behind its bytes.
    {"ShortFile", "short.prt", "PA", kAll, {P::Creo, P::NX}, false, 0, true, "false"},
    {"UpperCaseName", "MODEL.ASM", "#UGC:2 ASSEMBLY", kAll, {P::Creo}, true, 2, true, nullptr},
    {"UpperCaseNameWithoutAMarker", "MODEL.ASM", "SOLIDEDGE", kAll, {P::Creo, P::SolidEdge}, true, 2, true, nullptr},
    // A file that cannot be opened reads as spaces: the second product always follows.
    {"UnopenableAssembly", "gone.asm", std::nullopt, kAll, {P::Creo, P::SolidEdge}, true, 2, true, nullptr},
    {"UnopenablePart", "gone.prt", std::nullopt, kAll, {P::Creo, P::NX}, false, 0, true, "false"},
    // None of the six patterns: Creo's part entries, once the head was read.
    {"OtherEnding", "drawing.xas", "PART ASSEMBLY", kAll, {P::Creo}, false, 0, true, nullptr},
    {"OtherEndingUnopenable", "gone.xas", std::nullopt, kAll, {P::Creo}, false, 0, true, nullptr},
    // A missing record: that applier adds nothing and leaves the mode as the one before set it.
    {"AssemblyWithoutCreo", "unit.asm", "SOLIDEDGE", {P::SolidEdge}, {P::SolidEdge}, true, 2, true, nullptr},
    {"AssemblyWithoutSolidEdge", "unit.asm", "SOLIDEDGE", {P::Creo}, {P::Creo}, true, 2, true, nullptr},
    {"PartWithoutCreo", "shaft.prt", "SPLMSSTR", {P::NX}, {P::NX}, false, 0, true, "true"},
    {"PartWithoutNX", "shaft.prt", "SPLMSSTR", {P::Creo}, {P::Creo}, false, 0, true, "true"},
    {"VersionedAssemblyWithoutCreo", "model.asm.12", std::nullopt, {P::NX, P::SolidEdge}, {}, true, 0, false, nullptr},
    {"AssemblyWithNoRecord", "unit.asm", "SOLIDEDGE", {}, {}, true, 0, true, nullptr},
};
// clang-format on

class Dispatch : public ::testing::TestWithParam<DispatchCase> {
protected:
    // The folder stays on disk after a failure so that the file can be inspected. The error code
    // overload keeps a failed removal from throwing out of the teardown.
    void TearDown() override {
        std::error_code ignored;
        if (!HasFailure()) std::filesystem::remove_all(m_folder, ignored);
    }
    std::filesystem::path m_folder = mp::testing::testFolder("zqk-dispatch");
};

// The expected list is the entries of the expected appliers joined in call order. For
// PartWithoutAMarker that is the six Creo lines followed by the eight NX lines, fourteen in all;
// for AssemblyWithoutAMarker it is six Creo lines and seven of Solid Edge. A wrong product, a
// missing one or a swapped order each break the equality.
TEST_P(Dispatch, NameAndHeaderChooseTheEntriesAndTheMode) {
    const DispatchCase& c = GetParam();
    const auto file = m_folder / c.fileName;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the importer opens the file. Binary mode keeps the bytes as given, which the rows that place
    // a marker at an exact offset rely on.
    if (c.header) std::ofstream(file, std::ios::binary) << *c.header;
    std::vector<FormatOptionsPtr> records;
    for (Product product : c.records) {
        if (product == P::Creo) records.push_back(creoRecord());
        if (product == P::NX) records.push_back(nxRecord());
        if (product == P::SolidEdge) records.push_back(solidEdgeRecord());
    }
    Lines expected;
    for (Product product : c.appliers) {
        const Lines entries = entriesOf(product, c.assembly, m_folder.string());
        expected.insert(expected.end(), entries.begin(), entries.end());
    }

    // Created before the importer runs, since the start line and the lines of the appliers are
    // logged during applyFresh.
    mz_voy::testing::LogCapture log;
    const Choice choice = applyFresh<IntersectingFormatsImporter>(
        importOptions(mp::utf8ToWide(file.string()), records));

    EXPECT_EQ(choice.entries, expected);
    EXPECT_EQ(choice.mode, c.mode);
    EXPECT_EQ(log.count(4, "Common importer for Creo, NX and Solid Edge started (Connect)"), 1u) << log.text();
    // Two kinds of row have no file. UnopenableAssembly is decided by content, so it expects one
    // complaint; VersionedPart is decided by its name, so it expects none although its file is
    // missing too.
    const bool complained = c.opened && !c.header;
    EXPECT_EQ(log.count(2, "Cannot open input file: " + file.string()), complained ? 1u : 0u) << log.text();
    if (c.splmsstr) {
        EXPECT_EQ(log.count(5, std::string("first 32 bytes has SPLMSSTR: ") + c.splmsstr), 1u) << log.text();
    } else {
        // The text stops before the answer, so a line saying true and a line saying false would
        // both be found and fail the check.
        EXPECT_EQ(log.count("first 32 bytes has SPLMSSTR"), 0u) << log.text();
    }
    // An applier counts as run only if the row lists it. A product that is called without its
    // record is left out of the list, so its "Applying" line must be absent as well.
    const auto ran = [&](Product product) {
        return std::find(c.appliers.begin(), c.appliers.end(), product) != c.appliers.end();
    };
    EXPECT_EQ(log.count(4, "Applying Creo options to Ostrel (Connect)"), ran(P::Creo) ? 1u : 0u);
    EXPECT_EQ(log.count(4, "Applying NX Direct options to Ostrel (Connect)"), ran(P::NX) ? 1u : 0u);
    EXPECT_EQ(log.count(4, "Applying Solid Edge Direct options to Ostrel (Connect)"), ran(P::SolidEdge) ? 1u : 0u);
    // Each applier with a record logs its representation once, so the count equals the number of
    // expected appliers and is zero for AssemblyWithNoRecord.
    EXPECT_EQ(log.count("Representation = "), c.appliers.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, Dispatch, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DispatchCase>& info) {
                             // The name becomes part of the test's name, so it must be unique
                             // within the table and made of letters, digits and underscores, as
                             // GoogleTest requires.
                             return std::string(info.param.name);
                         });

// Missing records are logged at level 4 by each applier the dispatch calls.
TEST(DispatchWithoutRecords, EachCalledApplierLogsItsMissingRecordAndTheImportStaysInModeZero) {
    const auto folder = mp::testing::testFolder("zqk-dispatch");
    const auto file = folder / "unit.asm";
    // These bytes hold no Creo marker, so the dispatch calls Creo and then goes on to Solid Edge.
    // That is why two missing records are logged below and none for NX.
    std::ofstream(file, std::ios::binary) << "SOLIDEDGE";
    mz_voy::testing::LogCapture log;
    const Choice choice = applyFresh<IntersectingFormatsImporter>(importOptions(mp::utf8ToWide(file.string())));
    EXPECT_TRUE(choice.entries.empty());
    EXPECT_EQ(choice.mode, 0);
    EXPECT_EQ(log.count(4, "Creo format options were not provided"), 1u) << log.text();
    EXPECT_EQ(log.count(4, "Solid Edge format options were not provided"), 1u) << log.text();
    EXPECT_EQ(log.count("NX format options were not provided"), 0u) << log.text();
    // Runs even when a check above has failed, because the EXPECT macros do not leave the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The .prt file does not exist, so both Creo and NX are called. Only NX has a record, which makes
// the first entry its own. The text keeps its leading plus sign: the two parts in front of PMI are
// gone and nothing replaces them.
TEST(DispatchOfNX, WithNeitherWishTheRepresentationIsPmiAlone) {
    const auto nx = record<imp::OptionsNX>([](auto&) {});
    const Choice choice = applyFresh<IntersectingFormatsImporter>(importOptions(L"/m/gone.prt", {nx}));
    // Stops the test here if the list is empty, since front() on an empty vector is undefined
    // behaviour.
    ASSERT_FALSE(choice.entries.empty());
    EXPECT_EQ(choice.entries.front(), "Representation text +PMI");
    EXPECT_EQ(choice.entries.size(), 6u) << ::testing::PrintToString(choice.entries);
}

// The free points of Solid Edge follow the free-curves mode, whatever the free planes.
TEST(DispatchOfSolidEdge, FreePointsFollowTheFreeCurvesMode) {
    for (const int curves : {0, 1, 2}) {
        for (const int planes : {1, 2}) {
            SCOPED_TRACE(std::to_string(curves) + "/" + std::to_string(planes));
            const auto se = record<imp::OptionsSolidEdge>([=](auto& r) {
                r.setTranslateFreeCurvesMode(mode<ETranslateFreeCurvesModeType>(curves));
                r.setTranslateFreePlanesMode(mode<ETranslateFreePlanesModeType>(planes));
            });
            // The .par ending alone selects Solid Edge, so the path need not exist and no other
            // product adds entries.
            const Lines entries = applyFresh<IntersectingFormatsImporter>(importOptions(L"/m/a.par", {se})).entries;
            // Only mode 1 switches the curves on; 0 and 2 are both expected as false.
            const std::string on = curves == 1 ? "true" : "false";
            // Guards the fixed indices below. The record sets neither search paths nor a path
            // preference, which gives one entry fewer than the seven in entriesOf and puts the
            // three flags at 3, 4 and 5.
            ASSERT_EQ(entries.size(), 6u) << ::testing::PrintToString(entries);
            EXPECT_EQ(entries[3],
                      std::string("TranslateConstructionGeometries flag ") + (planes == 1 ? "true" : "false"));
            EXPECT_EQ(entries[4], "TranslateFreeCurves flag " + on);
            EXPECT_EQ(entries[5], "TranslateFreePoints flag " + on);
        }
    }
}

// Each import runs once in either support mode with the same options, and the entries and modes
// must match. The direct runs come before the log capture, so that their lines do not count
// against the last check.
TEST(DispatchWithTheParasolidKernel, OnlyTheApplyingLinesNameTheKernel) {
    // The missing .prt file leads to Creo and then NX. The Solid Edge record is held but not used,
    // so the single Solid Edge line counted below comes from the .psm import.
    const auto part = importOptions(L"/m/gone.prt", {creoRecord(), nxRecord(), solidEdgeRecord()});
    const auto sheet = importOptions(L"/m/a.psm", {solidEdgeRecord()});
    const Choice directPart = applyFresh<IntersectingFormatsImporter>(part);
    const Choice directSheet = applyFresh<IntersectingFormatsImporter>(sheet);
    ParasolidFormatSupport::setParasolidMode(eParasolidKernel);
    mz_voy::testing::LogCapture log;
    const Choice kernelPart = applyFresh<IntersectingFormatsImporter>(part);
    const Choice kernelSheet = applyFresh<IntersectingFormatsImporter>(sheet);
    // The support mode is shared by the whole process and is set back as soon as the runs are
    // over. The Dispatch cases expect the wording with "Direct" and would fail if the kernel mode
    // stayed on.
    ParasolidFormatSupport::setParasolidMode(eParasolidDirect);
    EXPECT_EQ(kernelPart.entries, directPart.entries);
    EXPECT_EQ(kernelPart.mode, directPart.mode);
    EXPECT_EQ(kernelSheet.entries, directSheet.entries);
    EXPECT_EQ(kernelSheet.mode, directSheet.mode);
    EXPECT_EQ(log.count(4, "Applying NX Parasolid Kernel options to Ostrel (Connect)"), 1u) << log.text();
    EXPECT_EQ(log.count(4, "Applying Solid Edge Parasolid Kernel options to Ostrel (Connect)"), 1u) << log.text();
    EXPECT_EQ(log.count("Direct options"), 0u);
}

TEST(DispatchIdentity, NameAndTheThreeProductsFormatsInOrder) {
    IntersectingFormatsImporter importer;
    EXPECT_EQ(importer.name(), L"Common importer for Creo Elements/Pro (Pro/ENGINEER), NX and Solid Edge formats");
    FormatList expected = ImporterFormats::creo();
    // The order of this list is the expected order of the importer's formats: Creo, then NX, then
    // Solid Edge.
    for (const FormatList& more : {ImporterFormats::nx(), ImporterFormats::solidEdge()})
        expected.insert(expected.end(), more.begin(), more.end());
    const FormatList formats = importer.formats();
    ASSERT_EQ(formats.size(), expected.size());
    // Compares the formats themselves through the pointers, so the two lists need not share
    // objects. The size check before it keeps the index inside both lists.
    for (std::size_t i = 0; i < formats.size(); ++i) EXPECT_EQ(*formats[i], *expected[i]);
    EXPECT_TRUE(importer.isListedInInfo());
    EXPECT_TRUE(importer.isAvailable());
    const auto fresh = importer.create();
    // create() must give an importer of this same class; the cast yields null for any other.
    EXPECT_NE(std::dynamic_pointer_cast<IntersectingFormatsImporter>(fresh), nullptr);
}

}  // namespace
}  // namespace zqk::ostrel::connect
