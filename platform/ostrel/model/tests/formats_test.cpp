/*
 * Tests the format table from three sides: which file names a format accepts, which first lines
 * are recognised as which kind, and where a marker lands when makeSignature is given a position.
 * Cases sit in tables and run through EXPECT checks, so one bad row does not hide the rest, and
 * the streamed names tell which row failed. The marker test goes the whole way through writeModel
 * and readModel.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ostrel/model/formats.h"
#include "ostrel/model/generator.h"
#include "ostrel/model/model_io.h"

namespace ostrel::model {
namespace {

TEST(FormatTable, EveryFormatAcceptsItsEndingsInAnyCaseAndNoForeignOne) {
    // Endings overlap: a.prt is taken by both Creo and Nx, and a.asm by both Creo and SolidEdge,
    // so a name alone does not settle the format. For Creo a number may follow, as in a.prt.3, but
    // not an empty or mixed tail; Nx takes no number. A bare kvb without its dot is refused.
    const struct {
        Format format;
        std::vector<std::string> accepted;
        std::vector<std::string> refused;
    } cases[] = {
        {Format::Tesk, {"a.kvt", "a.KVB", "a.akvt", "a.akvb"}, {"a.kv", "kvb"}},
        {Format::VelkorV4, {"a.vlk4", "a.VLK4EXP"}, {"a.vlk5"}},
        {Format::VelkorV5, {"a.vlkpart", "a.vlkproduct", "a.qvr"}, {"a.vlk4"}},
        {Format::Creo, {"a.prt", "a.asm", "a.prt.3", "A.ASM.12"}, {"a.prt.", "a.prt.12abc", "a.par"}},
        {Format::Nx, {"a.prt"}, {"a.prt.3", "a.asm"}},
        {Format::SolidEdge, {"a.par", "a.psm", "a.asm"}, {"a.prt"}},
        {Format::Inventor, {"a.ipt", "a.iam"}, {"a.asm"}},
        {Format::Iges, {"a.igs", "a.IGES"}, {"a.ig"}},
        {Format::Jt, {"a.jt"}, {"a.jtt"}},
        {Format::Parasolid, {"a.x_t", "a.xmt_txt", "a.x_b", "a.xmt_bin"}, {"a.xt"}},
        {Format::Grivelt, {"a.grvpart", "a.grvasm"}, {"a.grv"}},
        {Format::Step, {"a.stp", "a.step", "a.stpz"}, {"a.stl"}},
        {Format::Stl, {"a.stl"}, {"a.stp"}},
        {Format::VdaFs, {"a.vda"}, {"a.vdafs"}},
        {Format::Xqrm, {"a.xqrm"}, {"a.xqr"}},
        {Format::Pdf3d, {"a.pdf", "A.PDF"}, {"a.pdfx"}},
    };
    for (const auto& c : cases) {
        for (const auto& name : c.accepted)
            EXPECT_TRUE(acceptsFileName(c.format, name)) << formatName(c.format) << " " << name;
        for (const auto& name : c.refused)
            EXPECT_FALSE(acceptsFileName(c.format, name)) << formatName(c.format) << " " << name;
    }
}

TEST(FormatTable, EachLineKindIsRecognisedAsItselfAndNamesItsFormat) {
    const struct {
        LineKind kind;
        Format format;
        // Binary starts carry an explicit length: PS\0 given as a plain literal would be measured
        // up to its zero byte, two bytes in place of three.
        std::string_view start;
    } cases[] = {
        {LineKind::Tesk, Format::Tesk, std::string_view("TESKKVB\x1A", 8)},
        {LineKind::VelkorV4, Format::VelkorV4, "VELKOR-V4"},
        {LineKind::VelkorV5Part, Format::VelkorV5, "VELKOR-V5 PART"},
        {LineKind::VelkorV5Product, Format::VelkorV5, "VELKOR-V5 PRODUCT"},
        {LineKind::VelkorV5Visu, Format::VelkorV5, "VELKOR-V5 VISU"},
        {LineKind::CreoPart, Format::Creo, "#UGC:2 PART"},
        {LineKind::CreoAssembly, Format::Creo, "#UGC:2 ASSEMBLY"},
        {LineKind::Nx, Format::Nx, "SPLMSSTR"},
        {LineKind::SolidEdge, Format::SolidEdge, std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1SOLIDEDGE", 17)},
        {LineKind::Inventor, Format::Inventor, std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1INVENTOR", 16)},
        {LineKind::Iges, Format::Iges, "stand-in"},
        {LineKind::Jt, Format::Jt, "Version 10.0 JT"},
        {LineKind::ParasolidText, Format::Parasolid, "**ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {LineKind::ParasolidBinary, Format::Parasolid, std::string_view("PS\0", 3)},
        {LineKind::GriveltPart, Format::Grivelt, "GRIVELT PART"},
        {LineKind::GriveltAssembly, Format::Grivelt, "GRIVELT ASSEMBLY"},
        {LineKind::Step, Format::Step, "ISO-10303-21;"},
        {LineKind::Stl, Format::Stl, "solid model"},
        {LineKind::VdaFs, Format::VdaFs, "VDAFS"},
        {LineKind::Xqrm, Format::Xqrm, "XQRM"},
        {LineKind::Pdf3d, Format::Pdf3d, "%PDF-1.7 3D"},
    };
    for (const auto& c : cases) {
        const std::string line = signatureLine(c.kind);
        EXPECT_EQ(line.substr(0, c.start.size()), c.start) << lineKindName(c.kind);
        // The reader splits a file at its first feed, so one inside the line would cut it short.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        // Kinds with a common beginning have to be told apart by what follows: SolidEdge and
        // Inventor share their first eight bytes, VelkorV5Part and VelkorV5Product the text up to
        // the P.
        EXPECT_EQ(recognizeLine(line), c.kind) << lineKindName(c.kind);
        EXPECT_EQ(formatOf(c.kind), c.format);
        EXPECT_TRUE(acceptsFileName(c.format, "x." + defaultEnding(c.kind))) << lineKindName(c.kind);
    }
}

TEST(FormatTable, IgesLineHasEightyColumnsWithTheStartSectionMark) {
    const std::string line = signatureLine(LineKind::Iges);
    // ASSERT ends the test here, since substr(72) throws on a line shorter than 72.
    ASSERT_EQ(line.size(), 80u);
    // Columns 73 to 80: the section letter S, then the sequence number right-aligned in seven
    // columns.
    EXPECT_EQ(line.substr(72), "S      1");
    EXPECT_EQ(recognizeLine(line.substr(0, 79)), std::nullopt);
}

TEST(FormatTable, LinesOfNoFormatAreNotRecognised) {
    // Near misses: solid with a blank but no name after it, and the eight bytes shared by
    // SolidEdge and Inventor followed by another word.
    for (std::string_view line : {std::string_view(""), std::string_view("solid "), std::string_view("HELLO"),
                                  std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1OTHER", 13)}) {
        EXPECT_EQ(recognizeLine(line), std::nullopt) << line;
    }
}

// The shared Creo, NX and Solid Edge importer reads the first 31 bytes into a 32-byte head
// and searches it for its markers: the model puts each marker exactly where it is asked to.
TEST(FormatTable, HeadMarkersSitInTheWrittenFileExactlyWhereTheModelPutsThem) {
    const struct {
        LineKind kind;
        std::string marker;
        // The last two places of a row straddle the end of the 31 bytes: PART at 27 ends at 31 and
        // fits, at 28 it ends at 32 and is cut.
        std::vector<std::size_t> places;
    } cases[] = {
        {LineKind::CreoPart, "PART", {7, 12, 27, 28}},
        {LineKind::CreoAssembly, "ASSEMBLY", {7, 23, 24}},
        {LineKind::Nx, "SPLMSSTR", {0, 5, 23, 24}},
        {LineKind::SolidEdge, "SOLIDEDGE", {8, 22, 23}},
    };
    for (const auto& c : cases) {
        for (std::size_t at : c.places) {
            Model model;
            model.signature = makeSignature(c.kind, at);
            const std::string bytes = writeModel(model);
            // find gives the first match, so this also shows that the marker does not occur
            // earlier. The signature line opens the file, so a place in the line is the same place
            // in the file.
            EXPECT_EQ(bytes.find(c.marker), at) << lineKindName(c.kind) << " at " << at;
            const std::string head = bytes.substr(0, 31);
            EXPECT_EQ(head.find(c.marker) != std::string::npos, at + c.marker.size() <= 31)
                << lineKindName(c.kind) << " at " << at;
            // A marker pushed out of the head changes nothing for this reader, which is given the
            // whole line.
            EXPECT_EQ(readModel(bytes).signature.kind, c.kind);
        }
    }
    // NX lines hold neither of Creo's markers; Creo lines hold their long forms.
    EXPECT_EQ(signatureLine(LineKind::Nx, 10).find("PART"), std::string::npos);
    EXPECT_NE(signatureLine(LineKind::CreoAssembly, 20).find("#UGC:2 ASSEMBLY"), std::string::npos);
}

}  // namespace
}  // namespace ostrel::model
