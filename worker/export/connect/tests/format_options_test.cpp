// The engine text options each exporter sends: the modeler entries, then the format's own,
// in order, with and without each record; the version tables' edges; the absence lines.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/frame/testing/test_names.h"
#include "export/connect/format_option_rules.h"
#include "export/connect/iges_exporter.h"
#include "export/connect/parasolid_exporter.h"
#include "export/connect/pdf_exporter.h"
#include "export/connect/step_exporter.h"
#include "export/connect/tesk_exporter.h"
#include "export/connect/vda_exporter.h"
#include "export/connect/velkor_v4_exporter.h"
#include "export/connect/velkor_v5_exporter.h"
#include "export/connect/xqrm_exporter.h"
#include "mz_voy/testing/log_capture.h"
#include "zqk_api/options/export_records.h"
#include "zqk_api/options/option_groups.h"

namespace zqk::ostrel::connect {
namespace {

// Renders one entry as name, kind and value, so a comparison catches a wrong type as well as a
// wrong value: "SaveVersion=int 19" differs from "SaveVersion=text 19". Booleans carry no kind
// word, and any other type becomes "other" with its value dropped.
std::string entryText(const QOBIOptions::Entry& entry) {
    const QOBIValue& value = entry.value;
    switch (value.GetType()) {
        case QOBIValue::kTypeBool: return entry.name + "=" + (value.GetBool() ? "true" : "false");
        case QOBIValue::kTypeInt: return entry.name + "=int " + std::to_string(value.GetInt());
        // std::to_string prints six decimals, so 0.25 reads "0.250000" and smaller differences
        // stay invisible.
        case QOBIValue::kTypeDouble: return entry.name + "=real " + std::to_string(value.GetDouble());
        case QOBIValue::kTypeString: return entry.name + "=text " + value.GetString();
        default: return entry.name + "=other";
    }
}

// Applies the options first and then reads the entries back in their stored order, which makes
// every comparison against the result sensitive to order. The call changes the exporter, so
// callers here pass a fresh one each time.
std::vector<std::string> entriesOf(IExporter& exporter, const ExportOptions& options) {
    exporter.applyOptions(options);
    std::vector<std::string> texts;
    for (const auto& entry : exporter.textOptions().Entries()) texts.push_back(entryText(entry));
    return texts;
}

// The cast checks no range, so a case can ask for a number just past a version table, such as 21
// for Tesk, and see what is sent then.
template <class Record, class Enum>
FormatOptionsPtr versioned(int version) {
    auto record = std::make_shared<Record>();
    record->setVersion(static_cast<Enum>(version));
    return record;
}

// The channels are filled even when hasRGB is false, so the case without RGB shows that the flag
// decides, not the channel values.
FormatOptionsPtr pdfWithColor(bool hasRGB, std::uint16_t r, std::uint16_t g, std::uint16_t b) {
    auto record = std::make_shared<exp::OptionsPDF>();
    ExcColor color;
    color.setHasRGB(hasRGB);
    color.setChannels({r, g, b, 0});
    record->setBackgroundColor(color);
    return record;
}

// Holds a factory instead of an exporter, because gtest copies parameters and a unique_ptr could
// not be copied.
struct FormatCase {
    // Also becomes the test's name through caseName, so it has to stay distinct within the suite.
    const char* what;
    std::function<std::unique_ptr<IExporter>()> make;
    // The extension matters: for Tesk and Velkor V5, the cases expect Flatten only with an
    // assembly or product extension.
    std::wstring path;
    FormatOptionsPtr record;  // null: none
    // The complete list in sending order; an empty one means that nothing at all may be sent.
    std::vector<std::string> entries;
};

// The lambda returns a unique_ptr to the concrete exporter, which std::function converts to the
// base pointer.
template <class Exporter>
std::function<std::unique_ptr<IExporter>()> maker() {
    return [] { return std::make_unique<Exporter>(); };
}

class FormatEntries : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatEntries, FollowTheRecordAndThePath) {
    const FormatCase& c = GetParam();
    ExportOptions options;
    options.setPath(c.path);
    // With a null record the setter is not called at all, so the options hold no record rather
    // than a null one.
    if (c.record) options.setFormatOptions(c.record);
    auto exporter = c.make();
    EXPECT_EQ(entriesOf(*exporter, options), c.entries);
}

using exp::OptionsParasolid;
using exp::OptionsSTEP;
using exp::OptionsTesk;
using exp::OptionsVelkorV4;
using exp::OptionsVelkorV5;

// The version cases sit at the edges of each table. Tesk 2 gives 1800 and 20 gives 3600; Velkor V4
// 1 gives 19 and 6 gives 24; Velkor V5 2 gives R16 and 22 gives R36; Parasolid 2 gives 120 and 28
// gives 380. One step outside, SaveVersion is left out while the other entries stay. Without a
// record Tesk and PDF send nothing, not even Flatten for an assembly path, whereas VDA still sends
// its own. The PDF colour 255, 8, 300 becomes ff08ff.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatEntries,
    ::testing::Values(
        FormatCase{"tesk part",
                   maker<TeskExporter>(),
                   L"/m/a.kvt",
                   versioned<OptionsTesk, EExportVersionTesk>(2),
                   {"SaveVersion=text 1800"}},
        FormatCase{"tesk assembly upper case",
                   maker<TeskExporter>(),
                   L"/m/a.AKVT",
                   versioned<OptionsTesk, EExportVersionTesk>(20),
                   {"Flatten=false", "SaveVersion=text 3600"}},
        FormatCase{"tesk binary assembly, version 1",
                   maker<TeskExporter>(),
                   L"/m/a.akvb",
                   versioned<OptionsTesk, EExportVersionTesk>(1),
                   {"Flatten=false"}},
        FormatCase{
            "tesk version 21", maker<TeskExporter>(), L"/m/a.kvb", versioned<OptionsTesk, EExportVersionTesk>(21), {}},
        FormatCase{"tesk without record", maker<TeskExporter>(), L"/m/a.akvt", nullptr, {}},
        FormatCase{"velkor v4",
                   maker<VelkorV4Exporter>(),
                   L"/m/a.vlk4",
                   versioned<OptionsVelkorV4, EExportVersionVelkorV4>(1),
                   {"Flatten=true", "SaveVersion=int 19"}},
        FormatCase{"velkor v4 version 6",
                   maker<VelkorV4Exporter>(),
                   L"/m/a.vlk4",
                   versioned<OptionsVelkorV4, EExportVersionVelkorV4>(6),
                   {"Flatten=true", "SaveVersion=int 24"}},
        FormatCase{"velkor v4 version 7",
                   maker<VelkorV4Exporter>(),
                   L"/m/a.vlk4",
                   versioned<OptionsVelkorV4, EExportVersionVelkorV4>(7),
                   {"Flatten=true"}},
        FormatCase{"velkor v5 part",
                   maker<VelkorV5Exporter>(),
                   L"/m/a.vlkpart",
                   versioned<OptionsVelkorV5, EExportVersionVelkorV5>(2),
                   {"SaveVersion=text VELKORV5R16"}},
        FormatCase{"velkor v5 product",
                   maker<VelkorV5Exporter>(),
                   L"/m/a.VLKProduct",
                   versioned<OptionsVelkorV5, EExportVersionVelkorV5>(22),
                   {"Flatten=false", "SaveVersion=text VELKORV5R36"}},
        FormatCase{"velkor v5 version 1",
                   maker<VelkorV5Exporter>(),
                   L"/m/a.vlkpart",
                   versioned<OptionsVelkorV5, EExportVersionVelkorV5>(1),
                   {}},
        FormatCase{"iges", maker<IgesExporter>(), L"/m/a.igs", std::make_shared<exp::OptionsIGES>(), {"Flatten=false"}},
        FormatCase{"parasolid",
                   maker<ParasolidExporter>(),
                   L"/m/a.x_t",
                   versioned<OptionsParasolid, EExportVersionParasolid>(2),
                   {"Flatten=false", "PreserveAssemblyStructure=int 0", "SaveVersion=int 120"}},
        FormatCase{"parasolid version 28",
                   maker<ParasolidExporter>(),
                   L"/m/a.x_b",
                   versioned<OptionsParasolid, EExportVersionParasolid>(28),
                   {"Flatten=false", "PreserveAssemblyStructure=int 0", "SaveVersion=int 380"}},
        FormatCase{"parasolid version 1",
                   maker<ParasolidExporter>(),
                   L"/m/a.x_t",
                   versioned<OptionsParasolid, EExportVersionParasolid>(1),
                   {"Flatten=false", "PreserveAssemblyStructure=int 0"}},
        FormatCase{"step ap203",
                   maker<StepExporter>(),
                   L"/m/a.stp",
                   versioned<OptionsSTEP, EExportVersionStep>(1),
                   {"Flatten=false", "SaveVersion=text AP203"}},
        FormatCase{"step ap242",
                   maker<StepExporter>(),
                   L"/m/a.step",
                   versioned<OptionsSTEP, EExportVersionStep>(3),
                   {"Flatten=false", "SaveVersion=text AP242"}},
        FormatCase{"step version 4",
                   maker<StepExporter>(),
                   L"/m/a.stp",
                   versioned<OptionsSTEP, EExportVersionStep>(4),
                   {"Flatten=false"}},
        FormatCase{"vda without record", maker<VdaExporter>(), L"/m/a.vda", nullptr, {"Flatten=true"}},
        FormatCase{
            "xqrm", maker<XqrmExporter>(), L"/m/a.xqrm", std::make_shared<exp::OptionsXQRM>(), {"Flatten=false"}},
        FormatCase{"pdf colour",
                   maker<PdfExporter>(),
                   L"/m/a.pdf",
                   pdfWithColor(true, 255, 8, 300),
                   {"BackgroundColor=text ff08ff", "Flatten=false"}},
        FormatCase{"pdf without rgb", maker<PdfExporter>(), L"/m/a.pdf", pdfWithColor(false, 1, 2, 3), {}},
        FormatCase{"pdf without record", maker<PdfExporter>(), L"/m/a.pdf", nullptr, {}}),
    [](const auto& info) { return mp::testing::caseName(info.param.what); });

// Without zero padding the first two colours would collide: 1, 23, 0 and 12, 3, 0 in hex would
// both read "1230".
TEST(BackgroundColor, EachChannelTakesTwoDigitsSoNoTwoColoursShareATextAndAboveTwoFiftyFiveIsFf) {
    // hasRGB is left unset here, as the text is made from the channels alone.
    const auto text = [](std::uint16_t r, std::uint16_t g, std::uint16_t b) {
        ExcColor color;
        color.setChannels({r, g, b, 0});
        return backgroundColorText(color);
    };
    EXPECT_EQ(text(1, 0x23, 0), "012300");
    EXPECT_EQ(text(0x12, 3, 0), "120300");
    EXPECT_EQ(text(0, 0, 0), "000000");
    // 256 is the first value above a byte and would wrap to 00 if only the low byte were kept;
    // 65535 is the largest a channel can hold.
    EXPECT_EQ(text(256, 65535, 0xab), "ffffab");
}

class ModelerEntries : public mz_voy::testing::LoggedTest {};

TEST_F(ModelerEntries, ComeFirstInTheirOrderWithTheConversionFlags) {
    ExportOptions options;
    options.setPath(L"/m/a.xqrm");
    auto modeler = std::make_shared<OptionsModeler>();
    // Mode 2 is expected as DoSplineResurface=true, while attribute mode 2 and heal type 1 below
    // are expected as false.
    modeler->setTeskSplineResurfacingMode(ETeskSplineResurfacingModeType(2));
    modeler->setSplineResurfacingTolerance(0.25);
    modeler->setAttributeProcessingMode(EAttributeProcessingModeType(2));
    modeler->setTeskHealType(ETeskHealType(1));
    options.setFormatOptions(modeler);
    // 0x5 sets bits 0 and 2, so curves to spline and the G1 split come out true, and surfaces to
    // spline and the periodic split false.
    options.setConversionFlags(0x5);
    // The format's record joins the modeler group instead of replacing it, since the expected list
    // needs both.
    options.setFormatOptions(std::make_shared<exp::OptionsXQRM>());
    XqrmExporter exporter;
    EXPECT_EQ(entriesOf(exporter, options),
              (std::vector<std::string>{
                  "DoSplineResurface=true", "DoSplineResurfaceTolerance=real 0.250000", "TranslateAttributes=false",
                  "Healing=false", "ConvertAnalyticalCurvesToSpline=true", "ConvertAnalyticalSurfacesToSpline=false",
                  "SplitAtG1Disc=true", "SplitPeriodic=false", "Flatten=false"}));
}

TEST_F(ModelerEntries, AToleranceOfZeroIsNotSentAndNoGroupSendsNoneOfThemNotEvenTheFlags) {
    ExportOptions options;
    options.setPath(L"/m/a.vda");
    // All four flags are set, yet only Flatten may appear: the flags travel with the modeler group
    // and are dropped without it.
    options.setConversionFlags(0xF);
    VdaExporter withoutGroup;
    EXPECT_EQ(entriesOf(withoutGroup, options), (std::vector<std::string>{"Flatten=true"}));
    EXPECT_TRUE(logHas("Modeler options are absent"));

    // A default modeler group stands for the zero tolerance, so this part depends on that default.
    options.setFormatOptions(std::make_shared<OptionsModeler>());
    VdaExporter zeroTolerance;
    const auto entries = entriesOf(zeroTolerance, options);
    EXPECT_EQ(entries.size(), 7u + 1u) << "seven modeler entries without the tolerance, then Flatten";
    // The count alone would not tell which entry is missing. DoSplineResurface itself does not
    // match, being shorter than the text searched for.
    for (const auto& entry : entries) EXPECT_EQ(entry.find("DoSplineResurfaceTolerance"), std::string::npos);
}

TEST_F(ModelerEntries, AMissingRecordIsSaidWithTheFormatWordAndVdaNeverSaysIt) {
    ExportOptions options;
    // One path serves all three exporters, although its extension suits only the first; what
    // matters is that no record is set.
    options.setPath(L"/m/a.vlk4");
    VelkorV4Exporter v4;
    v4.applyOptions(options);
    PdfExporter pdf;
    pdf.applyOptions(options);
    VdaExporter vda;
    vda.applyOptions(options);
    EXPECT_TRUE(logHas("VELKOR V4 exporter started (Connect)"));
    EXPECT_TRUE(logHas("No options for VELKOR V4 were provided by parent process."));
    EXPECT_TRUE(logHas("No options for 3D PDF were provided by parent process."));
    // Shows that the VDA exporter did run, so the missing line checked next is not just the result
    // of an idle exporter.
    EXPECT_TRUE(logHas("VDA-FS exporter started (Connect)"));
    // Searching for the beginning of the line also catches the longer format word VDA-FS.
    EXPECT_EQ(logText().find("No options for VDA"), std::string::npos);
}

TEST(ParasolidOptions, CountOnlyAsTheirOwnRecord) {
    ExportOptions options;
    EXPECT_FALSE(holdsParasolidOptions(options));
    // A STEP record under an explicit number must not pass as Parasolid options: the record's
    // class counts, not the mere presence of one.
    options.setFormatOptions(4, std::make_shared<exp::OptionsSTEP>());
    EXPECT_FALSE(holdsParasolidOptions(options));
    options.setFormatOptions(std::make_shared<exp::OptionsParasolid>());
    EXPECT_TRUE(holdsParasolidOptions(options));
}

}  // namespace
}  // namespace zqk::ostrel::connect
