// What the options put into the engine policy: the four option groups and the conversion
// flags through the modeller group, and each format's record (absent, of another class, or
// with every field set).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/frame/testing/test_names.h"
#include "export/quarn/iges_exporter.h"
#include "export/quarn/parasolid_exporter.h"
#include "export/quarn/pdf_exporter.h"
#include "export/quarn/step_exporter.h"
#include "export/quarn/tesk_exporter.h"
#include "export/quarn/vda_exporter.h"
#include "export/quarn/velkor_v4_exporter.h"
#include "export/quarn/velkor_v5_exporter.h"
#include "export/quarn/xqrm_exporter.h"
#include "mz_voy/testing/log_capture.h"
#include "ostrel/quarn/format_export_options.h"
#include "ostrel/quarn/general_options.h"
#include "ostrel/quarn/graphical_options.h"
#include "ostrel/quarn/mechanical_options.h"
#include "ostrel/quarn/modeler_options_tesk.h"
#include "zqk_api/options/export_records.h"
#include "zqk_api/options/option_groups.h"

namespace zqk::ostrel::quarn {
namespace {

// Builds an option enum from its bare number, so that the value sent and the value the engine
// reports can be compared as integers, whatever their enum types are.
template <class Enum>
Enum as(int value) {
    return static_cast<Enum>(value);
}

// The way back from as: turns an engine enum into an integer that can be compared with the number
// in a case and printed when the two differ.
template <class Enum>
int number(Enum value) {
    return static_cast<int>(value);
}

// One byte of conversion flags and the three engine modes expected from it, as numbers. The byte
// is the only input that varies; the modeller group sent beside it is the same in each case.
struct FlagsCase {
    std::uint8_t flags;
    int g1, periodic, analytic;
};

class ConversionFlagsInThePolicy : public ::testing::TestWithParam<FlagsCase> {};

// Calls applyOptions without run, so the policy is read straight from the exporter and neither a
// stream from the parent nor a written file is needed.
TEST_P(ConversionFlagsInThePolicy, SetTheModellerModesBesideTheGroup) {
    ExportOptions options;
    // The group has to be there: the flags reach the engine through its modeller record, which is
    // not made when the group is absent.
    auto modeler = std::make_shared<OptionsModeler>();
    modeler->setTeskHealType(as<ETeskHealType>(2));
    options.setFormatOptions(modeler);
    options.setConversionFlags(GetParam().flags);
    VdaExporter exporter;
    exporter.applyOptions(options);
    const auto engine = exporter.enginePolicy().GetOptions<QOBOstModelerOptionsTesk>();
    // Heal type 2 went in and 1 comes out, so this number is translated on the way and not copied.
    // It also shows that the flags leave the group's own setting alone.
    EXPECT_EQ(number(engine.GetHealingType()), 1);
    // Each mode may be unset, so its presence is asserted before it is dereferenced; a missing
    // mode then ends the test instead of reading an empty value.
    ASSERT_TRUE(engine.GetG1DiscontinuityProcessingMode());
    EXPECT_EQ(number(*engine.GetG1DiscontinuityProcessingMode()), GetParam().g1);
    ASSERT_TRUE(engine.GetSplitPeriodicModeType());
    EXPECT_EQ(number(*engine.GetSplitPeriodicModeType()), GetParam().periodic);
    ASSERT_TRUE(engine.GetConvertAnalyticalGeometryToSplineModeType());
    EXPECT_EQ(number(*engine.GetConvertAnalyticalGeometryToSplineModeType()), GetParam().analytic);
}

// The last number follows the two low bits: 0 gives 4, 1 gives 1, 2 gives 2, and 15, with both
// set, gives 3. The other two modes stay at 2 and 1 until 15 turns them into 1 and 2. Flags 4 and
// 8 are set together there, so these cases do not tell which of them drives which mode.
INSTANTIATE_TEST_SUITE_P(Flags, ConversionFlagsInThePolicy,
                         ::testing::Values(FlagsCase{0, 2, 1, 4}, FlagsCase{1, 2, 1, 1}, FlagsCase{2, 2, 1, 2},
                                           FlagsCase{15, 1, 2, 3}));

// Sends the flags with no group at all. The value 15 would change all three modes if it were
// applied, so a missing modeller record shows that it was dropped.
TEST(OptionGroupsInThePolicy, WithoutTheModellerGroupTheFlagsHaveNoEffect) {
    // Opened before the exporter exists, so that lines from its construction and from applyOptions
    // are both counted.
    const mz_voy::testing::LogCapture log;
    ExportOptions options;
    options.setConversionFlags(15);
    VdaExporter exporter;
    exporter.applyOptions(options);
    EXPECT_FALSE(exporter.enginePolicy().HasOptions(QOBOstModelerOptionsTesk::kClassName));
    // The missing modeller group is logged at level 2 and the three others at level 4. A change of
    // level breaks these counts even when the text stays the same.
    EXPECT_EQ(log.count(2, "Modeler options are absent"), 1u);
    for (const char* absent :
         {"General options are absent", "Graphical options are absent", "Mechanical options are absent"})
        EXPECT_EQ(log.count(4, absent), 1u) << absent;
    EXPECT_EQ(log.count(4, "VDA-FS exporter started"), 1u);
}

// Fills all four groups at once and reads each engine record back. Most values are copied by
// number; the conditions are the three settings that are held back: the logging directory, the
// memory mode and the resurfacing tolerance.
TEST(OptionGroupsInThePolicy, TheFourGroupsReachThePolicyWithTheirConditions) {
    ExportOptions options;
    auto general = std::make_shared<OptionsGeneral>();
    // The numbers sent differ from one setting to the next within a group, so two settings swapped
    // on the way would show up.
    general->setLogEventLevel(as<ELogEventLevelType>(5));
    general->setLogFileEncoding(as<ELogFileEncodingType>(3));
    general->setLoggingMode(as<ELoggingModeType>(0));  // the directory is not taken then
    general->setLoggingOutputDirectory(L"/logs");
    general->setMemoryManagementMode(OptionsGeneral::kKeepMemoryManagementMode);
    options.setFormatOptions(general);
    auto graphical = std::make_shared<OptionsGraphical>();
    graphical->setTesselationMaxChordalDeviation(0.25);
    graphical->setVisuTextStrokingMode(as<EVisuTextStrokingMode>(4));
    options.setFormatOptions(graphical);
    auto mechanical = std::make_shared<OptionsMechanical>();
    mechanical->setMiscDataProcessingMode(as<EMiscDataProcessingModeType>(2));
    options.setFormatOptions(mechanical);
    auto modeler = std::make_shared<OptionsModeler>();
    modeler->setSplineResurfacingTolerance(0);  // keeps the engine's tolerance
    modeler->setModelerUnits(as<ELengthUnitType>(8));
    options.setFormatOptions(modeler);
    XqrmExporter exporter;
    exporter.applyOptions(options);
    const QOBOstPolicy& policy = exporter.enginePolicy();

    const auto engineGeneral = policy.GetOptions<QOBOstGeneralOptions>();
    EXPECT_EQ(number(engineGeneral.GetLoggingSettings().GetLogEventLevel()), 5);
    EXPECT_EQ(number(engineGeneral.GetLoggingSettings().GetLogFileEncoding()), 3);
    // The directory L"/logs" was sent, yet the engine has none, because logging mode 0 went with
    // it.
    EXPECT_TRUE(engineGeneral.GetLoggingSettings().GetLoggingOutputDirectory().IsEmpty());
    // The value sent is a marker for leaving the mode alone, so 0 is what the engine's record
    // holds by itself and not a translation of 255.
    EXPECT_EQ(engineGeneral.GetMemoryManagementMode(), 0) << "255 keeps the engine's mode";
    const auto engineGraphical = policy.GetOptions<QOBOstGraphicalOptions>();
    EXPECT_DOUBLE_EQ(engineGraphical.GetBRepTessellationSettings().GetMaxChordalDeviation(), 0.25);
    EXPECT_EQ(number(engineGraphical.GetVisuTextStrokingMode()), 4);
    EXPECT_EQ(number(policy.GetOptions<QOBOstMechanicalOptions>().GetMiscDataProcessingMode()), 2);
    const auto engineModeler = policy.GetOptions<QOBOstModelerOptionsTesk>();
    EXPECT_EQ(number(engineModeler.GetModelerUnits()), 8);
    // The 0 sent is not handed over, and 0.01 is the value the engine's record already had. The
    // STEP file tolerance below follows the opposite rule: there a 0 is passed on.
    EXPECT_DOUBLE_EQ(engineModeler.GetSplineResurfacingSetting().GetSplineResurfacingTolerance(), 0.01);
}

// One format's record: the exporter, its path, a record with every field set, what the
// policy holds after it, and a record of another class under the format's number.
struct FormatCase {
    // Becomes the test's name through caseName, so it has to differ between cases; two PDF cases
    // share everything else that could identify them.
    const char* what;
    // A factory and not an exporter, because the table is built when the suite is registered,
    // while each test, and each round inside a test, needs a fresh policy.
    std::function<std::unique_ptr<IExporter>()> make;
    // The format's name exactly as the exporter writes it in its log lines;
    // AbsentOrOfAnotherClassChangesNothing builds the expected texts from it.
    const char* word;
    // The number under which the format looks up its options. It is used to file a record of the
    // wrong class there.
    int number;
    // The class name the policy files the engine's record under. HasOptions is asked for it, both
    // where the record must exist and where it must not.
    const char* engineClass;
    // Makes a new record at each call, so tests share no option objects.
    std::function<FormatOptionsPtr()> record;
    // Reads the engine's record back from the policy. It runs after HasOptions has been asserted
    // and may rely on the record being there.
    std::function<void(const QOBOstPolicy&)> check;
};

// Wraps the exporter's type in a function so that exporters of different classes fit into one
// table; the std::function converts the unique_ptr to one of IExporter.
template <class Exporter>
std::function<std::unique_ptr<IExporter>()> maker() {
    return [] { return std::make_unique<Exporter>(); };
}

class FormatRecord : public ::testing::TestWithParam<FormatCase> {};

// Sends the record without a number, so this also covers that a record is found under its own
// format. The case's check then compares the values.
TEST_P(FormatRecord, EverySetterReachesThePolicy) {
    const FormatCase& c = GetParam();
    ExportOptions options;
    options.setPath(L"out.file");
    options.setFormatOptions(c.record());
    auto exporter = c.make();
    exporter->applyOptions(options);
    // Asserted and not merely expected: check would otherwise read a record that was not put into
    // the policy.
    ASSERT_TRUE(exporter->enginePolicy().HasOptions(c.engineClass));
    c.check(exporter->enginePolicy());
}

// Runs two rounds, first with no record and then with one of a wrong class. Both must end alike:
// no engine record, the start line, and the notice that the parent gave no options.
TEST_P(FormatRecord, AbsentOrOfAnotherClassChangesNothing) {
    const FormatCase& c = GetParam();
    for (const bool otherClass : {false, true}) {
        // A new capture for each round, so each line is expected once per round and the first
        // round does not add to the second.
        const mz_voy::testing::LogCapture log;
        ExportOptions options;
        if (otherClass) {
            // An XQRM record is of the wrong class for every format in the table but XQRM itself.
            // For that one, number 24, a TESK record takes its place.
            FormatOptionsPtr other = std::make_shared<exp::OptionsXQRM>();
            if (c.number == 24) other = std::make_shared<exp::OptionsTesk>();
            // The number is given explicitly to place the record where this format looks for its
            // own; its class is then the only thing wrong with it.
            options.setFormatOptions(c.number, other);
        }
        auto exporter = c.make();
        exporter->applyOptions(options);
        EXPECT_FALSE(exporter->enginePolicy().HasOptions(c.engineClass)) << otherClass;
        EXPECT_EQ(log.count(4, std::string(c.word) + " exporter started"), 1u);
        EXPECT_EQ(log.count(3, "No options for " + std::string(c.word) + " were provided by parent process."), 1u);
    }
}

// Builds a PDF record whose colour channels are filled in either way. With rgb false the flag
// alone must keep them out, which unset channels could not show.
FormatOptionsPtr pdf(bool rgb) {
    auto record = std::make_shared<exp::OptionsPDF>();
    ExcColor color;
    color.setHasRGB(rgb);
    color.setChannels({1, 2, 3, 4});
    record->setBackgroundColor(color);
    return record;
}

// The three variables start at 0 and are filled by the getter, so an expected 65535 can only come
// from the policy.
void expectBackground(const QOBOstPolicy& policy, std::uint16_t r, std::uint16_t g, std::uint16_t b) {
    std::uint16_t red = 0, green = 0, blue = 0;
    policy.GetOptions<QOBOstExportOptionsPDF>().GetBackgroundColor(red, green, blue);
    EXPECT_EQ(red, r);
    EXPECT_EQ(green, g);
    EXPECT_EQ(blue, b);
}

// Nine cases over eight exporters, each run by both tests above. PDF comes twice, with and without
// its colour: channels 1, 2, 3, 4 give the background 1, 2, 3, while a colour without the flag
// gives 65535 in each channel.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatRecord,
    ::testing::Values(
        FormatCase{"tesk", maker<TeskExporter>(), "TESK", 3, "QOBOstExportOptionsTesk",
                   [] {
                       auto record = std::make_shared<exp::OptionsTesk>();
                       record->setVersion(as<EExportVersionTesk>(7));
                       record->setUnits(as<ELengthUnitType>(8));
                       return record;
                   },
                   [](const QOBOstPolicy& policy) {
                       const auto engine = policy.GetOptions<QOBOstExportOptionsTesk>();
                       EXPECT_EQ(number(engine.GetExportVersion().GetVersion()), 7);
                       EXPECT_EQ(number(engine.GetExportUnits()), 8);
                   }},
        FormatCase{"velkor v4", maker<VelkorV4Exporter>(), "VELKOR V4", 7, "QOBOstExportOptionsVelkorV4",
                   [] {
                       auto record = std::make_shared<exp::OptionsVelkorV4>();
                       record->setAuthorName(L"author");
                       record->setModelName(L"model");
                       record->setVersion(as<EExportVersionVelkorV4>(6));
                       record->setEdgeCurveMode(as<EEdgeCurveMode>(2));
                       return record;
                   },
                   [](const QOBOstPolicy& policy) {
                       const auto engine = policy.GetOptions<QOBOstExportOptionsVelkorV4>();
                       EXPECT_STREQ(engine.GetModelInfo().GetAuthorName().ToWChar(), L"author");
                       EXPECT_STREQ(engine.GetModelInfo().GetModelName().ToWChar(), L"model");
                       EXPECT_EQ(number(engine.GetExportVersion().GetVersion()), 6);
                       EXPECT_EQ(number(engine.GetEdgeCurveMode()), 2);
                   }},
        FormatCase{
            "velkor v5", maker<VelkorV5Exporter>(), "VELKOR V5", 5, "QOBOstExportOptionsVelkorV5",
            [] {
                auto record = std::make_shared<exp::OptionsVelkorV5>();
                record->setVersion(as<EExportVersionVelkorV5>(22));
                return record;
            },
            [](const QOBOstPolicy& policy) {
                EXPECT_EQ(number(policy.GetOptions<QOBOstExportOptionsVelkorV5>().GetExportVersion().GetVersion()), 22);
            }},
        FormatCase{"iges", maker<IgesExporter>(), "IGES", 8, "QOBOstExportOptionsIges",
                   [] {
                       auto record = std::make_shared<exp::OptionsIGES>();
                       record->setUnits(as<ELengthUnitType>(7));
                       return record;
                   },
                   [](const QOBOstPolicy& policy) {
                       EXPECT_EQ(number(policy.GetOptions<QOBOstExportOptionsIges>().GetExportUnits()), 7);
                   }},
        FormatCase{
            "parasolid", maker<ParasolidExporter>(), "Parasolid", 4, "QOBOstExportOptionsParasolid",
            [] {
                auto record = std::make_shared<exp::OptionsParasolid>();
                record->setVersion(as<EExportVersionParasolid>(3));
                return record;
            },
            [](const QOBOstPolicy& policy) {
                EXPECT_EQ(number(policy.GetOptions<QOBOstExportOptionsParasolid>().GetExportVersion().GetVersion()), 3);
            }},
        FormatCase{"step with tolerance 0", maker<StepExporter>(), "STEP", 9, "QOBOstExportOptionsStep",
                   [] {
                       auto record = std::make_shared<exp::OptionsSTEP>();
                       record->setUnits(as<ELengthUnitType>(5));
                       record->setVersion(as<EExportVersionStep>(3));
                       // Zero is the edge case here: it could be mistaken for a tolerance that was
                       // not given.
                       record->setFileTolerance(0);
                       return record;
                   },
                   [](const QOBOstPolicy& policy) {
                       const auto engine = policy.GetOptions<QOBOstExportOptionsStep>();
                       EXPECT_EQ(number(engine.GetExportUnits()), 5);
                       EXPECT_EQ(number(engine.GetExportVersion().GetVersion()), 3);
                       EXPECT_EQ(engine.GetFileTolerance(), 0.0);
                       // Reading 0.0 back does not prove that the tolerance was set, since an
                       // untouched field could read the same. The list of written values is
                       // therefore searched for the field's name.
                       const auto& values = policy.WrittenValues().at("QOBOstExportOptionsStep");
                       bool toleranceSet = false;
                       for (const auto& value : values) toleranceSet = toleranceSet || value.name == "fileTolerance";
                       EXPECT_TRUE(toleranceSet) << "a tolerance of 0 is still handed over";
                   }},
        FormatCase{"xqrm", maker<XqrmExporter>(), "XQRM", 24, "QOBOstExportOptionsXQRM",
                   [] {
                       auto record = std::make_shared<exp::OptionsXQRM>();
                       record->setVersion(as<EExportVersionXQRM>(4));
                       return record;
                   },
                   [](const QOBOstPolicy& policy) {
                       EXPECT_EQ(number(policy.GetOptions<QOBOstExportOptionsXQRM>().GetExportVersion().GetVersion()),
                                 4);
                   }},
        FormatCase{"pdf", maker<PdfExporter>(), "3D PDF", 18, "QOBOstExportOptionsPDF", [] { return pdf(true); },
                   [](const QOBOstPolicy& policy) { expectBackground(policy, 1, 2, 3); }},
        FormatCase{"pdf without rgb", maker<PdfExporter>(), "3D PDF", 18, "QOBOstExportOptionsPDF",
                   [] { return pdf(false); },
                   [](const QOBOstPolicy& policy) { expectBackground(policy, 65535, 65535, 65535); }}),
    [](const auto& info) { return mp::testing::caseName(info.param.what); });

}  // namespace
}  // namespace zqk::ostrel::quarn
