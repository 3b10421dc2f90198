// The E-BOM reader on files written by hand: names, ids, nested lists, colours, positions,
// units, flags, free parts, misc data, every node it cannot do without, and hostile files
// (a block that contains itself, nesting beyond the parser's depth limit).
#include "import_connect/xml_structure_importer.h"

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "core/frame/exceptions.h"
#include "core/frame/testing/in_process_application.h"
#include "core/frame/testing/test_folder.h"
#include "core/frame/testing/test_names.h"
#include "ebom_text.h"
#include "mz_voy/testing/log_capture.h"
#include "zqk_api/exchange_object_wrapper.h"

namespace zqk::ostrel::connect {
namespace {

using namespace ::zqk::ostrel::connect::testing;
using ::testing::ElementsAre;
using ::testing::Pair;

// Reads short E-BOM texts with XMLStructureImporter and compares the product structure, the block
// files and the log lines with what each text should give. A test puts its text together from
// small element helpers; read writes it to a file and imports it, while expectStructuralFailure
// does the same for a text that must be refused. The file name is fixed, so each reading within a
// test replaces the text of the last. Log lines add up over a test, also where it uses several
// readers.
constexpr const char* kStructuralError = "an error occurred in product structure processing";

class EbomReaderTest : public mz_voy::testing::LoggedTest {
protected:
    ~EbomReaderTest() override {
        // The error_code overload does not throw on a failed removal, which in a destructor would
        // end the program. The body runs before the members are destroyed, so m_folder is still
        // valid.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::string write(const std::string& text) {
        const auto path = m_folder / "ebom.xml";
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the path is handed out. Binary mode keeps line ends and bytes that are no valid UTF-8 as
        // given.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Reads the text with the fixture's reader; fails the test when the reader raises.
    std::shared_ptr<ExcProductStructure> read(const std::string& text) {
        reader.import(write(text));
        return reader.result();
    }
    // The error of a reading that must fail structurally, with its level-1 line.
    void expectStructuralFailure(const std::string& text, const std::string& line) {
        try {
            reader.import(write(text));
            // Reached when import returns. The macro records a failure without leaving, so the
            // checks after the catch run as well; an exception not derived from runtime_error
            // leaves this function.
            ADD_FAILURE() << "the reading did not fail";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), kStructuralError);
        }
        // The cause stands in the log, since the exception's text is the same for each cause. The
        // reader must hold no half-built structure afterwards.
        EXPECT_EQ(logCount(1, line), 1u) << logText();
        EXPECT_EQ(reader.result(), nullptr);
    }
    std::size_t logCount(int level, const std::string& part) const { return capture.count(level, part); }

    // Declared before the reader, so it exists before the reader is made and is destroyed after
    // it.
    mp::testing::InProcessApplication application;
    XMLStructureImporter reader;
    mz_voy::testing::LogCapture capture;
    std::filesystem::path m_folder = mp::testing::testFolder("ebom_reader");
};

std::vector<std::wstring> blockNames(const ExcProductStructure& structure) {
    std::vector<std::wstring> names;
    for (const auto& block : structure.blocks()) names.push_back(block->name());
    return names;
}

std::vector<std::wstring> referenceNames(const ExcBlockReferenceList& references) {
    std::vector<std::wstring> names;
    for (const auto& reference : references) names.push_back(reference->name());
    return names;
}

// The count ignores case, but each name keeps its own spelling: the third equal name, BOLT,
// becomes BOLT(2). An empty name gives way to the identifier d. \X\C4 is an escape for the
// character with code C4, Ä.
TEST_F(EbomReaderTest, BlockNamesCountRepeatsIgnoringCaseAndFallBackToTheIdentifier) {
    const auto structure = read(
        ebomText(assemblyDocument(childElement("a"), referenceElement("a", "Bolt") + referenceElement("b", "Bolt") +
                                                         referenceElement("c", "BOLT") + referenceElement("d", "") +
                                                         referenceElement("e", "\\X\\C4hre"))));
    EXPECT_THAT(blockNames(*structure), ElementsAre(L"Bolt", L"Bolt(1)", L"BOLT(2)", L"d", L"\u00C4hre"));
}

// Repeats are counted as for block names, ignoring case, but written with a dash: the third is
// BOLT-2. The Name of each Child leaves no trace in the result.
TEST_F(EbomReaderTest, ReferenceNamesFollowTheRefLinkIdNotTheChildName) {
    const auto structure = read(
        ebomText(assemblyDocument(childElement("bolt", R"(Name="first")") + childElement("bolt", R"(Name="second")") +
                                      childElement("BOLT", R"(Name="third")"),
                                  referenceElement("bolt", "Bolt") + referenceElement("BOLT", "Bolt"))));
    EXPECT_THAT(referenceNames(structure->rootBlockReferences()), ElementsAre(L"bolt", L"bolt-1", L"BOLT-2"));
}

TEST_F(EbomReaderTest, IdsRunInTheOrderIdentifiersAreFirstMetAndTheFirstDocumentGivesTheFile) {
    // "p2" is met first in a Document, "asm" as its Document, "sub" and "p1" as References.
    const auto structure = read(
        ebomText(partDocument("p2", "/parts/p2.kvb") + partDocument("p2", "/parts/other.kvb") +
                 assemblyDocument(childElement("p1", "", childElement("p2")) + childElement("sub"),
                                  referenceElement("sub", "Sub", false) + referenceElement("p1", "P1") +
                                      referenceElement("p2", "P2")) +
                 partDocument("p1", "/parts/p1.kvb")));
    // p2 1, asm 2, sub 3, p1 4.
    std::map<std::wstring, std::uint64_t> ids;
    // A map sorts by name, so the check does not depend on the order of the blocks.
    for (const auto& block : structure->blocks()) ids[block->name()] = block->id();
    EXPECT_THAT(ids, ElementsAre(Pair(L"P1", 4u), Pair(L"P2", 1u), Pair(L"Sub", 3u)));
    // asm has id 2 but no block, and its file is empty. The second Document of p2 changes nothing.
    // sub has no Document and so no entry; blockFile answers an empty text for it.
    EXPECT_THAT(reader.blockFiles(), ElementsAre(Pair(1u, "/parts/p2.kvb"), Pair(2u, ""), Pair(4u, "/parts/p1.kvb")));
    EXPECT_EQ(reader.blockFile(3), "");
    EXPECT_TRUE(structure->getBlockById(4)->isPart());
    EXPECT_FALSE(structure->getBlockById(3)->isPart());
}

TEST_F(EbomReaderTest, NestedListsGiveTheComponentsOfTheReferencedBlockFromTheFirstListOnly) {
    const auto structure = read(
        ebomText(assemblyDocument(childElement("sub", R"(Name="s1")", childElement("bolt") + childElement("nut")) +
                                      childElement("sub", R"(Name="s2")", childElement("washer")),
                                  referenceElement("sub", "Sub", false) + referenceElement("bolt", "Bolt") +
                                      referenceElement("nut", "Nut") + referenceElement("washer", "Washer"))));
    EXPECT_THAT(referenceNames(structure->rootBlockReferences()), ElementsAre(L"sub", L"sub-1"));
    const auto sub = structure->getBlockById(structure->rootBlockReferences().front()->blockId());
    EXPECT_THAT(referenceNames(sub->blockReferences()), ElementsAre(L"bolt", L"nut"));
    // washer stands in the second list of sub, which is not used. Checking that the other blocks
    // are empty shows that it was not put elsewhere.
    for (const auto& block : structure->blocks()) {
        if (block.get() != sub.get()) {
            EXPECT_TRUE(block->blockReferences().empty()) << block->name();
        }
    }
}

TEST_F(EbomReaderTest, ComponentsOfAnIdentifierWithoutABlockGoToTheRoot) {
    const auto structure = read(
        ebomText(assemblyDocument(childElement("ghost", "", childElement("bolt")), referenceElement("bolt", "Bolt"))));
    // The reference to ghost stays, though there is no block for it. Its nested bolt has no block
    // to go into and is appended to the root after it.
    EXPECT_THAT(referenceNames(structure->rootBlockReferences()), ElementsAre(L"ghost", L"bolt"));
    EXPECT_EQ(logCount(2, "Internal XMLStructureImporter error: cannot get block by id"), 1u);
}

TEST_F(EbomReaderTest, AChildWithoutAUsableRefLinkIsSkippedWithItsNestedList) {
    const auto structure = read(
        ebomText(assemblyDocument("<Child Name=\"lost\"><Child><RefLink Id=\"bolt\"/></Child></Child>\n" +
                                      childElement("", R"(Name="empty")", childElement("bolt")) + childElement("bolt"),
                                  referenceElement("bolt", "Bolt"))));
    // Both skipped children hold a nested bolt; were those lists read into the root, a further
    // name such as bolt-1 would show up here.
    EXPECT_THAT(referenceNames(structure->rootBlockReferences()), ElementsAre(L"bolt"));
    EXPECT_EQ(logCount(3, "Cannot find referenced block in XML data of block reference"), 1u);
    EXPECT_EQ(logCount(3, "Invalid id of referenced block"), 1u);
}

TEST_F(EbomReaderTest, AReferenceListedAgainKeepsItsFirstBlock) {
    const auto structure = read(ebomText(
        assemblyDocument(childElement("bolt"), referenceElement("bolt", "Bolt") + referenceElement("bolt", "Again"))));
    // The later name Again is dropped, and the one log line gives the identifier rather than
    // either name.
    EXPECT_THAT(blockNames(*structure), ElementsAre(L"Bolt"));
    EXPECT_EQ(logCount(3, "Reference of block \"bolt\" listed again"), 1u);
}

TEST_F(EbomReaderTest, FlagsAreSetOnlyByTheExactTextTrue) {
    const auto structure = read(
        ebomText(assemblyDocument(childElement("b", R"(hidden="true" suppressed="true")") +
                                      childElement("b", R"(hidden="True" suppressed="1")") + childElement("b"),
                                  referenceElement("b", "B"))));
    const auto& references = structure->rootBlockReferences();
    ASSERT_EQ(references.size(), 3u);
    EXPECT_TRUE(references[0]->isHidden());
    EXPECT_TRUE(references[0]->isSuppressed());
    // Index 1 has "True" and "1", index 2 has no attributes; both count as false.
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_FALSE(references[i]->isHidden()) << i;
        EXPECT_FALSE(references[i]->isSuppressed()) << i;
    }
}

TEST_F(EbomReaderTest, GuidIsTheChildIdentifierAsItStands) {
    const auto structure = read(ebomText(assemblyDocument(
        childElement("b", R"(Identifier="\X\41-guid")") + childElement("b"), referenceElement("b", "B"))));
    // Names are decoded but this text is not: a decoded \X\41 would read A. Without the attribute
    // the guid is empty.
    EXPECT_EQ(structure->rootBlockReferences()[0]->guid(), L"\\X\\41-guid");
    EXPECT_EQ(structure->rootBlockReferences()[1]->guid(), L"");
}

struct ColorCase {
    std::string what;
    std::string color;
    bool hasColor;
    std::array<std::uint16_t, 3> channels;
    bool logged;  // an invalid colour is logged at level 3
};

class EbomColorTest : public EbomReaderTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(EbomColorTest, ReadsSixHexDigitsOrNoColour) {
    const ColorCase& c = GetParam();
    const auto structure = read(
        ebomText(assemblyDocument(childElement("b", "Color=\"" + c.color + "\""), referenceElement("b", "B"))));
    const ExcColor& color = structure->rootBlockReferences().front()->color();
    EXPECT_EQ(color.hasRGB(), c.hasColor);
    EXPECT_EQ(color[0], c.channels[0]);
    EXPECT_EQ(color[1], c.channels[1]);
    EXPECT_EQ(color[2], c.channels[2]);
    EXPECT_FALSE(color.hasAlpha());
    // The line quotes the text as written, with its hash. An empty text means no colour and is not
    // logged.
    EXPECT_EQ(logCount(3, "Invalid color of block reference: \"" + c.color + "\""), c.logged ? 1u : 0u);
}

// A hash is optional, then come two hex digits a channel: 0aBc9F is 0a = 10, Bc = 188 and 9F =
// 159. The signs, blanks and hex prefix cases have six characters too, so a check of the length
// alone would let them through.
INSTANTIATE_TEST_SUITE_P(Colors, EbomColorTest,
                         ::testing::Values(ColorCase{"with hash", "#FF8000", true, {255, 128, 0}, false},
                                           ColorCase{"without hash", "ff8000", true, {255, 128, 0}, false},
                                           ColorCase{"mixed case", "0aBc9F", true, {10, 188, 159}, false},
                                           ColorCase{"empty", "", false, {0, 0, 0}, false},
                                           ColorCase{"three digits", "#F80", false, {0, 0, 0}, true},
                                           ColorCase{"two hashes", "##FF8000", false, {0, 0, 0}, true},
                                           ColorCase{"signs", "-1-1-1", false, {0, 0, 0}, true},
                                           ColorCase{"blanks", " 1 2 3", false, {0, 0, 0}, true},
                                           ColorCase{"hex prefix", "0x1234", false, {0, 0, 0}, true},
                                           ColorCase{"no hex digit", "zzzzzz", false, {0, 0, 0}, true},
                                           ColorCase{"seven digits", "FF80001", false, {0, 0, 0}, true}),
                         [](const auto& info) { return mp::testing::caseName(info.param.what); });

// The transformation read from a Position of these elements.
class EbomPositionTest : public EbomReaderTest {
protected:
    // One reader an import, as in the worker.
    ExcTransformation readPosition(const std::string& values) {
        XMLStructureImporter positionReader;
        positionReader.import(write(ebomText(assemblyDocument(
            childElement("b", "", "<Position>" + values + "</Position>"), referenceElement("b", "B")))));
        const auto& structure = positionReader.result();
        // Returned by value, so the transformation outlives the local reader.
        return structure->rootBlockReferences().front()->transformation();
    }
    // Pairs the texts with the names by index, so at most twelve fit. A shorter list leaves the
    // later elements out, while an empty text still writes its element; the reader treats the two
    // differently.
    static std::string values(const std::vector<std::string>& texts) {
        static const char* names[] = {"V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8", "V9", "T1", "T2", "T3"};
        std::string xml;
        for (std::size_t i = 0; i < texts.size(); ++i)
            xml += std::string("<") + names[i] + ">" + texts[i] + "</" + names[i] + ">";
        return xml;
    }
    // Row-major affine part, then the translation.
    static std::vector<double> flat(const ExcTransformation& t) {
        std::vector<double> out;
        for (std::size_t r = 0; r < 3; ++r)
            for (std::size_t c = 0; c < 3; ++c) out.push_back(t.affine()[r][c]);
        for (std::size_t i = 0; i < 3; ++i) out.push_back(t.translation()[i]);
        return out;
    }
};

// The rows are (0, 1, 0), (-1, 0, 0) and (0, 0, 1). The translation also shows number forms that
// are accepted: "-2e3" is -2000 and "+.25" is 0.25.
TEST_F(EbomPositionTest, TwelveValuesFillTheRowsThenTheTranslation) {
    const auto t = readPosition(values({"0", "1", "0", "-1", "0", "0", "0", "0", "1", "10.5", "-2e3", "+.25"}));
    EXPECT_THAT(flat(t), ElementsAre(0, 1, 0, -1, 0, 0, 0, 0, 1, 10.5, -2000, 0.25));
}

// Places not read keep the identity. In the first text V5 says 5 but its place stays 1, because
// the reading ended at V3. In the second V5 stays 1 as well, yet V6 brings 7. The log count covers
// both readings, so the absent V3 was not logged as an empty value.
TEST_F(EbomPositionTest, AMissingValueEndsTheReadingAndAnEmptyOneIsOnlyLogged) {
    // No V3: V4 and later are not looked for, though they are there.
    EXPECT_THAT(flat(readPosition("<V1>2</V1><V2>3</V2><V4>4</V4><V5>5</V5><T1>6</T1>")),
                ElementsAre(2, 3, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0));
    // V5 without text: logged, and V6 to T3 are read.
    EXPECT_THAT(flat(readPosition(values({"1", "0", "0", "0", "", "7", "0", "0", "1", "1", "2", "3"}))),
                ElementsAre(1, 0, 0, 0, 1, 7, 0, 0, 1, 1, 2, 3));
    EXPECT_EQ(logCount(3, "Failed to parse double from string: \"\""), 1u);
}

TEST_F(EbomPositionTest, ElementsOutOfOrderAreNotFound) {
    // The search goes forward: V1 is found second, and V2 is looked for after it, which gives 6.
    // The 5 lies before V1 and is passed over.
    EXPECT_THAT(flat(readPosition("<V2>5</V2><V1>4</V1><V2>6</V2>")), ElementsAre(4, 6, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0));
}

// Comments before the text are skipped and CDATA counts as text. In V3 an element comes first, so
// the value counts as empty: one line is logged and its place keeps 0.
TEST_F(EbomPositionTest, TheTextAfterCommentsIsTheValue) {
    EXPECT_THAT(flat(readPosition("<V1><!-- written by --><!-- the engine -->3</V1><V2><![CDATA[4]]></V2>"
                                  "<V3><Unit/>5</V3>")),
                ElementsAre(3, 4, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0));
    EXPECT_EQ(capture.count(3, "Failed to parse double from string: \"\""), 1u);
}

TEST_F(EbomPositionTest, NonFiniteValuesAreRefusedSoTheStructureStaysWritable) {
    const auto structure = read(ebomText(assemblyDocument(
        childElement("b", "", "<Position>" + values({"nan", "-INF", "Infinity", "nan(1)", "1e999"}) + "</Position>"),
        referenceElement("b", "B"))));
    const auto& t = structure->rootBlockReferences().front()->transformation();
    // The five refused values leave the identity in place, and V6 to T3 are not in the text.
    EXPECT_THAT(flat(t), ElementsAre(1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0));
    // The closing quote in the searched text keeps "nan" from matching the line for "nan(1)".
    for (const char* text : {"nan", "-INF", "Infinity", "nan(1)", "1e999"})
        EXPECT_EQ(logCount(3, std::string("Failed to parse double from string: \"") + text + "\""), 1u) << text;
    ExchangeObjectWrapper envelope;
    envelope.set(structure);
    EXPECT_NO_THROW(envelope.text());
}

TEST_F(EbomPositionTest, BlanksAreRemovedOtherWhiteSpaceStays) {
    // Blanks go even from inside a number: "1 2 3.5" is 123.5 and "7 e 2" is 700. The tab stays
    // and makes the number unreadable, so V3 keeps 0. V7 to V9 are empty and keep 0, 0 and 1.
    const auto t = readPosition(values({"1 2 3.5", " -4", "\t5", "6mm", "1e", "0x10", "", "", "", "7 e 2"}));
    EXPECT_THAT(flat(t), ElementsAre(123.5, -4, 0, 6, 1, 0, 0, 0, 1, 700, 0, 0));
    EXPECT_EQ(logCount(3, "Failed to parse double from string: \"\t5\""), 1u);
}

TEST_F(EbomPositionTest, WrittenValuesReadBackToTheSameBits) {
    // Values whose shortest forms have 16 or 17 digits, where a digit-by-digit reader rounds twice.
    const std::vector<double> written = {0.1 + 0.2,
                                         1.0 / 3.0,
                                         -2.0 / 7.0,
                                         9007199254740993.0 / 3.0,
                                         5e-324,
                                         1.7976931348623157e308,
                                         123456.78901234567,
                                         2.2250738585072014e-308,
                                         0.7,
                                         1e23,
                                         -8.589973e9,
                                         4.35679e-15};
    std::vector<std::string> texts;
    for (double value : written) {
        char text[64];
        // 17 significant digits are enough to tell any two doubles apart, so a reader that rounds
        // correctly gets the same value back. The longest such text has 24 characters, which fits.
        std::snprintf(text, sizeof text, "%.17g", value);
        texts.push_back(text);
    }
    const auto read = flat(readPosition(values(texts)));
    // Twelve values fill V1 to T3, so the flat index is that of the list. EXPECT_EQ compares
    // exactly, without a tolerance.
    for (std::size_t i = 0; i < written.size(); ++i) EXPECT_EQ(read[i], written[i]) << texts[i];
}

// rootAttributes goes into the text as it stands, so a case can leave Unit out.
struct UnitCase {
    std::string what;
    std::string rootAttributes;
    ELengthUnitType units;
};

class EbomUnitTest : public EbomReaderTest, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(EbomUnitTest, MapsTheExactUnitText) {
    const auto structure = read(
        ebomText(assemblyDocument(childElement("b"), referenceElement("b", "B"), GetParam().rootAttributes)));
    EXPECT_EQ(structure->units(), GetParam().units);
}

// KM is the text for kilometres; KILOMETER is not recognised. Case matters as well, and a text
// without a match gives the value 0, as an absent Unit does.
INSTANTIATE_TEST_SUITE_P(Units, EbomUnitTest,
                         ::testing::Values(UnitCase{"nanometer", R"(Unit="NANOMETER")", ELengthUnitType::Nanometre},
                                           UnitCase{"micrometer", R"(Unit="MICROMETER")", ELengthUnitType::Micrometre},
                                           UnitCase{"millimeter", R"(Unit="MILLIMETER")", ELengthUnitType::Millimetre},
                                           UnitCase{"centimeter", R"(Unit="CENTIMETER")", ELengthUnitType::Centimetre},
                                           UnitCase{"decimeter", R"(Unit="DECIMETER")", ELengthUnitType::Decimetre},
                                           UnitCase{"meter", R"(Unit="METER")", ELengthUnitType::Metre},
                                           UnitCase{"inch", R"(Unit="INCH")", ELengthUnitType::Inch},
                                           UnitCase{"foot", R"(Unit="FOOT")", ELengthUnitType::Foot},
                                           UnitCase{"mile", R"(Unit="MILE")", ELengthUnitType::Mile},
                                           UnitCase{"km", R"(Unit="KM")", ELengthUnitType::Kilometre},
                                           UnitCase{"milliinch", R"(Unit="MILLIINCH")", ELengthUnitType::MilliInch},
                                           UnitCase{"microinch", R"(Unit="MICROINCH")", ELengthUnitType::MicroInch},
                                           UnitCase{"lower case", R"(Unit="millimeter")", ELengthUnitType{0}},
                                           UnitCase{"kilometer spelled out", R"(Unit="KILOMETER")", ELengthUnitType{0}},
                                           UnitCase{"absent", R"(Name="P")", ELengthUnitType{0}}),
                         [](const auto& info) { return mp::testing::caseName(info.param.what); });

TEST_F(EbomReaderTest, ProductNameIsDecoded) {
    const auto structure = read(
        ebomText(assemblyDocument(childElement("b"), referenceElement("b", "B"), R"(Name="Gear\X\E4")")));
    EXPECT_EQ(structure->productName(), L"Gear\u00E4");
}

TEST_F(EbomReaderTest, ASingleFreePartIsNamedAfterItsFile) {
    const auto structure = read(
        ebomText(partDocument("b", "/tmp/x/bracket.left.kvb") +
                 assemblyDocument(childElement("b", R"(Name="QOBXFreeParts")"), referenceElement("b", "B"))));
    // Just the last extension is cut, so the first dot stays in the name. The product and the root
    // reference take fixed names, not the file's.
    EXPECT_THAT(blockNames(*structure), ElementsAre(L"bracket.left"));
    EXPECT_EQ(structure->productName(), L"QOBXOstPSProductDummyReference");
    EXPECT_THAT(referenceNames(structure->rootBlockReferences()), ElementsAre(L"QOBXOstPSProductDummyInstance"));
}

// C3 A4 is one character in UTF-8, ä. The lone CE starts a two-byte sequence that the dot does not
// continue, so it becomes the replacement character U+FFFD; the extension is still cut off.
TEST_F(EbomReaderTest, ASingleFreePartKeepsTheCharactersOfItsFileName) {
    // One name in UTF-8, one with a byte that is no UTF-8.
    for (const auto& [file, name] :
         {std::pair<std::string, std::wstring>{"/tmp/x/Zahnrad-\xC3\xA4.kvb", L"Zahnrad-\u00E4"},
          {"/tmp/x/bad\xCE.kvb", L"bad\uFFFD"}}) {
        XMLStructureImporter freePartReader;
        freePartReader.import(
            write(ebomText(partDocument("b", file) + assemblyDocument(childElement("b", R"(Name="QOBXFreeParts")"),
                                                                      referenceElement("b", "B")))));
        EXPECT_THAT(blockNames(*freePartReader.result()), ElementsAre(name));
    }
}

TEST_F(EbomReaderTest, ASingleFreePartWithoutAFileIsNamedAfterTheProduct) {
    const auto structure = read(ebomText(assemblyDocument(childElement("b", R"(Name="QOBXFreeParts")"),
                                                          referenceElement("b", "B"), R"(Name="Widget")")));
    // There is no Document for b and so no file name. The product's name moves to the block, and
    // the product itself takes the fixed one.
    EXPECT_THAT(blockNames(*structure), ElementsAre(L"Widget"));
    EXPECT_EQ(structure->productName(), L"QOBXOstPSProductDummyReference");
}

TEST_F(EbomReaderTest, FreePartsOverTwoBlocksKeepTheirNames) {
    const auto structure = read(
        ebomText(assemblyDocument(childElement("b", R"(Name="QOBXFreeParts")", childElement("c")),
                                  referenceElement("b", "B", false) + referenceElement("c", "C"))));
    // The special names apply to a single block; here b contains c, so both blocks keep theirs.
    // The root reference takes the Child's Name, where an ordinary reference is named by its
    // RefLink Id.
    EXPECT_THAT(blockNames(*structure), ElementsAre(L"B", L"C"));
    EXPECT_THAT(referenceNames(structure->rootBlockReferences()), ElementsAre(L"QOBXFreeParts"));
    EXPECT_EQ(structure->productName(), L"Product");
}

// The result refers into misc, so the structure it came from must outlive it. The size is checked
// with EXPECT_EQ because ASSERT_ macros need a function returning void.
const ExcMiscPropertiesGroup& onlyGroup(const ExcMiscData& misc) {
    EXPECT_EQ(misc.groups().size(), 1u);
    return **misc.groups().begin();
}

TEST_F(EbomReaderTest, UserDefinedAttributesBecomeMiscDataOfReferencesAndParts) {
    const std::string attributes =
        "<UserDefinedAttributes><UserDefinedAttribute Name=\"Shop\">"
        "<Param Name=\"Weight\" Value=\"1\\X\\B0\" ValueType=\"3\"/><Param Name=\"Code\" Value=\"A7\" ValueType=\"9\"/>"
        "</UserDefinedAttribute></UserDefinedAttributes>";
    // The part Document comes before the Assembly Document, yet its attributes are read.
    const auto structure = read(
        ebomText(partDocument("b", "/p/b.kvb",
                              "<UserDefinedAttributes><UserDefinedAttribute Name=\"Empty\"/></UserDefinedAttributes>") +
                 assemblyDocument(childElement("b", "", attributes), referenceElement("b", "B"))));

    const auto& group = onlyGroup(structure->rootBlockReferences().front()->miscData());
    EXPECT_EQ(group.name(), L"Shop");
    std::vector<std::tuple<std::wstring, std::wstring, int>> properties;
    for (const auto& property : group.properties())
        properties.emplace_back(property.name(), property.value(), static_cast<int>(property.type()));
    // Code comes before Weight though it is written after it: the expected order is by name. The
    // type 9 becomes 0 while 3 is kept, and \X\B0 in the value is the degree sign.
    EXPECT_THAT(properties, ElementsAre(std::make_tuple(L"Code", L"A7", 0), std::make_tuple(L"Weight", L"1\u00B0", 3)));

    // The block has id 1, since b is first met in its own Document. A group without Param elements
    // is kept, with no properties.
    const auto& partGroup = onlyGroup(structure->getBlockById(1)->miscData());
    EXPECT_EQ(partGroup.name(), L"Empty");
    EXPECT_TRUE(partGroup.properties().empty());
}

struct MissingNodeCase {
    std::string what;
    std::string text;
    std::string line;  // the level-1 line
};

class EbomMissingNodeTest : public EbomReaderTest, public ::testing::WithParamInterface<MissingNodeCase> {};

TEST_P(EbomMissingNodeTest, EndsTheReadingWithTheStructuralError) {
    expectStructuralFailure(GetParam().text, GetParam().line);
}

// Child lists nested `levels` deep, each over the same block.
std::string nestedChildren(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "<Child><RefLink Id=\"b\"/>";
    for (int i = 0; i < levels; ++i) text += "</Child>";
    return text;
}

// Supplies the nodes down to Structure, so that a case can leave out one of the nodes below it and
// the check for that node is the one that fails.
std::string structureWith(const std::string& inside) {
    return ebomText("<Document Identifier=\"a\" Type=\"Assembly\"><Exposition><Structure>" + inside +
                    "</Structure></Exposition></Document>");
}

// The first cases go from the file inwards, each leaving out the next node. Names must match
// exactly: EBOM and document are not found. The 120 nested lists also repeat block b inside
// itself, but the parser refuses the text first, so the depth error is the one logged.
INSTANTIATE_TEST_SUITE_P(
    MissingNodes, EbomMissingNodeTest,
    ::testing::Values(
        MissingNodeCase{"not well formed", "<E-BOM><Document></E-BOM>",
                        "Failed to load ebom.xml file: XML_ERROR_MISMATCHED_ELEMENT"},
        MissingNodeCase{"empty file", "", "Failed to load ebom.xml file: XML_ERROR_EMPTY_DOCUMENT"},
        MissingNodeCase{"no E-BOM", "<EBOM><Document/></EBOM>", "Imported ebom.xml file has no E-BOM node"},
        MissingNodeCase{"E-BOM not at the top", "<X><E-BOM><Document/></E-BOM></X>",
                        "Imported ebom.xml file has no E-BOM node"},
        MissingNodeCase{"no Document", "<E-BOM><document/></E-BOM>", "Imported ebom.xml file has no Document nodes"},
        MissingNodeCase{"no Exposition", ebomText("<Document Type=\"Assembly\"><Structure/></Document>"),
                        "Imported ebom.xml file has no Exposition node"},
        MissingNodeCase{"no Structure", ebomText("<Document Type=\"Assembly\"><Exposition/></Document>"),
                        "Imported ebom.xml file has no Structure node"},
        MissingNodeCase{"no Root", structureWith(referenceElement("b", "B")),
                        "Imported ebom.xml file has no Root node"},
        MissingNodeCase{"no Child", structureWith("<Root Name=\"P\"/>" + referenceElement("b", "B")),
                        "Imported ebom.xml file has no Child nodes"},
        MissingNodeCase{"no Reference", structureWith("<Root>" + childElement("b") + "</Root>"),
                        "Imported ebom.xml file has no Reference nodes"},
        MissingNodeCase{
            "a block contains itself",
            ebomText(assemblyDocument(childElement("b", "", childElement("b")), referenceElement("b", "B"))),
            "Imported ebom.xml file has a block that contains itself"},
        MissingNodeCase{
            "two blocks contain each other",
            ebomText(assemblyDocument(childElement("a", "", childElement("b", "", childElement("a"))),
                                      referenceElement("a", "A", false) + referenceElement("b", "B", false))),
            "Imported ebom.xml file has a block that contains itself"},
        MissingNodeCase{"nesting beyond the depth limit",
                        ebomText(assemblyDocument(nestedChildren(120), referenceElement("b", "B"))),
                        "Failed to load ebom.xml file: XML_ELEMENT_DEPTH_EXCEEDED"}),
    [](const auto& info) { return mp::testing::caseName(info.param.what); });

TEST_F(EbomReaderTest, NestingWithinTheDepthLimitGivesAChainOfSubAssemblies) {
    constexpr int kLevels = 80;
    std::string children = "<Child><RefLink Id=\"leaf\"/></Child>", references = referenceElement("leaf", "Leaf");
    // Built from the inside out: s79 wraps the leaf and s0 ends up outermost. Each level has an
    // identifier of its own, as a repeated one would be a block that contains itself.
    for (int i = kLevels - 1; i >= 0; --i) {
        const std::string id = "s" + std::to_string(i);
        children = childElement(id, "", children);
        references += referenceElement(id, "Sub", false);
    }
    const auto structure = read(ebomText(assemblyDocument(children, references)));
    int depth = 0;
    // Follows the first reference of each block down and counts the references passed: 80
    // sub-assemblies and the leaf, 81. The leaf has none below it, which ends the loop.
    for (auto reference = structure->rootBlockReferences().front(); reference; ++depth) {
        const auto& below = structure->getBlockById(reference->blockId())->blockReferences();
        reference = below.empty() ? nullptr : below.front();
    }
    EXPECT_EQ(depth, kLevels + 1);
}

TEST_F(EbomReaderTest, AMissingFileEndsTheReadingWithTheStructuralError) {
    // Nothing wrote this file. The log line says ebom.xml although the path ends in another name.
    EXPECT_THROW(reader.import((m_folder / "absent.xml").string()), std::runtime_error);
    EXPECT_EQ(logCount(1, "Failed to load ebom.xml file: XML_ERROR_FILE_NOT_FOUND"), 1u);
}

TEST_F(EbomReaderTest, AStopRequestEndsTheReadingAsInterrupted) {
    // The text is valid, so the stop request is the one reason left for the reading to end.
    const std::string path = write(ebomText(assemblyDocument(childElement("b"), referenceElement("b", "B"))));
    application.requestStop();
    // An EXPECT and not an ASSERT, so that clearStop below runs even when this check fails.
    EXPECT_THROW(reader.import(path), mp::InterruptedException);
    application.clearStop();
    EXPECT_EQ(reader.result(), nullptr);
    EXPECT_EQ(logCount(2, "Application interrupted"), 1u);
}

}  // namespace
}  // namespace zqk::ostrel::connect
