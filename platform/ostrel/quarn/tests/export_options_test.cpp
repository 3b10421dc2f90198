// The export options classes and the policy that keeps them: what each setter takes and
// refuses, the engine's defaults, and the policy's getters and setters.
#include "export_test_support.h"

#include <functional>

namespace quarn_test {
namespace {

template <class Enum>
Enum number(int value) {
    return static_cast<Enum>(value);
}

// One setter tried with a number: whether it was taken, and the value the object answers after.
struct SetterCase {
    // Goes into the trace only, so rows may share a name; the number printed beside it tells them
    // apart.
    const char* setter;
    int value;
    bool taken;
    std::function<std::pair<bool, int>(int)> set;  // answers the setter's answer and the value after
};

// The caller names Options and Value; Set and Get are deduced from the member pointers. The
// answered function makes a fresh Options on each call, so one row's value can't carry over into
// the next.
template <class Options, class Value, class Set, class Get>
std::function<std::pair<bool, int>(int)> trying(Set set, Get get) {
    return [set, get](int value) {
        Options options;
        // The cast gives a number with no enumerator the setter's type, which is how the refused
        // rows get past the compiler. For the assembly mode Value is already std::int32_t and the
        // cast changes nothing.
        const bool taken = (options.*set)(static_cast<Value>(value));
        return std::pair<bool, int>{taken, static_cast<int>((options.*get)())};
    };
}

// Does what trying does for setters that take a version object rather than a bare enum: the number
// is wrapped on the way in and unwrapped with GetVersion on the way out.
template <class Options, class Version, class Set, class Get>
std::function<std::pair<bool, int>(int)> tryingVersion(Set set, Get get) {
    return [set, get](int value) {
        Options options;
        // decltype takes the enum type from the version class's own getter without running it, so
        // the caller names the version class alone.
        const bool taken = (options.*set)(Version(static_cast<decltype(Version().GetVersion())>(value)));
        return std::pair<bool, int>{taken, static_cast<int>((options.*get)().GetVersion())};
    };
}

TEST(ExportOptions, SettersRefuseNumbersOutsideTheEnginesEnumsAndKeepTheirValue) {
    const auto teskUnits = trying<QOBOstExportOptionsTesk, QOBOstLengthUnitType>(
        &QOBOstExportOptionsTesk::SetExportUnits, &QOBOstExportOptionsTesk::GetExportUnits);
    const auto teskVersion = tryingVersion<QOBOstExportOptionsTesk, QOBOstExportVersionTesk>(
        &QOBOstExportOptionsTesk::SetExportVersion, &QOBOstExportOptionsTesk::GetExportVersion);
    const auto v4Version = tryingVersion<QOBOstExportOptionsVelkorV4, QOBOstExportVersionVelkorV4>(
        &QOBOstExportOptionsVelkorV4::SetExportVersion, &QOBOstExportOptionsVelkorV4::GetExportVersion);
    const auto edgeCurves = trying<QOBOstExportOptionsVelkorV4, QOBOstEdgeCurveModeType>(
        &QOBOstExportOptionsVelkorV4::SetEdgeCurveMode, &QOBOstExportOptionsVelkorV4::GetEdgeCurveMode);
    const auto v5Version = tryingVersion<QOBOstExportOptionsVelkorV5, QOBOstExportVersionVelkorV5>(
        &QOBOstExportOptionsVelkorV5::SetExportVersion, &QOBOstExportOptionsVelkorV5::GetExportVersion);
    const auto igesUnits = trying<QOBOstExportOptionsIges, QOBOstLengthUnitType>(
        &QOBOstExportOptionsIges::SetExportUnits, &QOBOstExportOptionsIges::GetExportUnits);
    const auto parasolidVersion = tryingVersion<QOBOstExportOptionsParasolid, QOBOstExportVersionParasolid>(
        &QOBOstExportOptionsParasolid::SetExportVersion, &QOBOstExportOptionsParasolid::GetExportVersion);
    const auto assemblyMode = trying<QOBOstExportOptionsParasolid, std::int32_t>(
        &QOBOstExportOptionsParasolid::SetAssemblyStructureMode,
        &QOBOstExportOptionsParasolid::GetAssemblyStructureMode);
    const auto stepUnits = trying<QOBOstExportOptionsStep, QOBOstLengthUnitType>(
        &QOBOstExportOptionsStep::SetExportUnits, &QOBOstExportOptionsStep::GetExportUnits);
    const auto stepVersion = tryingVersion<QOBOstExportOptionsStep, QOBOstExportVersionStep>(
        &QOBOstExportOptionsStep::SetExportVersion, &QOBOstExportOptionsStep::GetExportVersion);
    const auto xqrmVersion = tryingVersion<QOBOstExportOptionsXQRM, QOBOstExportVersionXQRM>(
        &QOBOstExportOptionsXQRM::SetExportVersion, &QOBOstExportOptionsXQRM::GetExportVersion);
    // Refused values leave the default: millimetres, the newest version, mode 1.
    const SetterCase cases[] = {
        {"TESK units", 1, true, teskUnits},
        {"TESK units", 13, true, teskUnits},
        {"TESK units", 0, false, teskUnits},
        {"TESK units", 14, false, teskUnits},
        {"TESK version", 1, true, teskVersion},
        {"TESK version", 0, false, teskVersion},
        {"TESK version", 21, false, teskVersion},
        {"V4 version", 6, true, v4Version},
        {"V4 version", 7, false, v4Version},
        {"V4 edge curves", 2, true, edgeCurves},
        {"V4 edge curves", 0, false, edgeCurves},
        {"V4 edge curves", 3, false, edgeCurves},
        {"V5 version", 22, true, v5Version},
        {"V5 version", 23, false, v5Version},
        {"V5 version", -1, false, v5Version},
        {"IGES units", 8, true, igesUnits},
        {"IGES units", 0, false, igesUnits},
        {"Parasolid version", 28, true, parasolidVersion},
        {"Parasolid version", 29, false, parasolidVersion},
        {"assembly mode", 0, true, assemblyMode},
        {"assembly mode", 2, false, assemblyMode},
        {"assembly mode", -1, false, assemblyMode},
        {"STEP units", 2, true, stepUnits},
        {"STEP units", 14, false, stepUnits},
        {"STEP version", 1, true, stepVersion},
        {"STEP version", 4, false, stepVersion},
        {"XQRM version", 20, true, xqrmVersion},
        {"XQRM version", 0, false, xqrmVersion},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(std::string(c.setter) + " " + std::to_string(c.value));
        // -1000 is outside the ranges the rows probe, so the setter refuses it and the value read
        // back is the one a new object starts with. Were it taken, the refused rows would expect
        // -1000 and fail.
        const auto untouched = c.set(-1000);  // the default, whatever it is
        const auto [taken, after] = c.set(c.value);
        EXPECT_EQ(taken, c.taken);
        // For units 13 the object must answer 13; for units 14 it must answer what it held before,
        // so a setter that refuses a number but stores it all the same is caught.
        EXPECT_EQ(after, c.taken ? c.value : untouched.second);
    }
}

TEST(ExportOptions, TheEnginesDefaults) {
    // Each line asks a temporary made on the spot, so no setter called elsewhere can colour the
    // answer. The version comes back as an object, hence the second getter.
    EXPECT_EQ(QOBOstExportOptionsTesk().GetExportVersion().GetVersion(), QOBOstExportVersionTypeTesk::Last);
    EXPECT_EQ(QOBOstExportOptionsTesk().GetExportUnits(), QOBOstLengthUnitType::Millimetre);
    EXPECT_EQ(QOBOstExportOptionsVelkorV4().GetEdgeCurveMode(), QOBOstEdgeCurveModeType::First);
    EXPECT_TRUE(QOBOstExportOptionsVelkorV4().GetModelInfo().GetAuthorName().IsEmpty());
    EXPECT_EQ(QOBOstExportOptionsParasolid().GetAssemblyStructureMode(), 1);
    EXPECT_EQ(QOBOstExportOptionsStep().GetFileTolerance(), 0.001);
    EXPECT_EQ(QOBOstExportOptionsStep().GetExportVersion().GetVersion(), QOBOstExportVersionTypeStep::AP242);
    // Started at zero so that a getter which writes nothing fails the sum below.
    std::uint16_t red = 0, green = 0, blue = 0;
    QOBOstExportOptionsPDF().GetBackgroundColor(red, green, blue);
    // The channels are 16 bits wide and promote to int, so the sum, 196605, doesn't wrap. As 65535
    // is the most one channel can hold, that total is reached only when red, green and blue are
    // each at full.
    EXPECT_EQ(red + green + blue, 3 * 65535);
}

// Unlike the enum setters above, these take the edge values too: an empty name, a tolerance of
// zero, and colour channels at both ends of their range.
TEST(ExportOptions, TextsToleranceAndColourAreTakenAsGiven) {
    QOBOstExportVelkorV4ModelInfo info;
    EXPECT_TRUE(info.SetAuthorName(L"Ana"));
    EXPECT_TRUE(info.SetModelName(L""));
    QOBOstExportOptionsVelkorV4 v4;
    EXPECT_TRUE(v4.SetModelInfo(info));
    EXPECT_EQ(narrow(v4.GetModelInfo().GetAuthorName()), "Ana");
    QOBOstExportOptionsStep step;
    EXPECT_TRUE(step.SetFileTolerance(0));
    EXPECT_EQ(step.GetFileTolerance(), 0.0);
    QOBOstExportOptionsPDF pdf;
    // Three different channel values, so two channels swapped between setter and getter would
    // show.
    EXPECT_TRUE(pdf.SetBackgroundColor(0, 1, 65535));
    // Nine matches none of the expected values, so an output left unwritten fails its check.
    std::uint16_t red = 9, green = 9, blue = 9;
    pdf.GetBackgroundColor(red, green, blue);
    EXPECT_EQ(red, 0);
    EXPECT_EQ(green, 1);
    EXPECT_EQ(blue, 65535);
}

TEST(ExportOptions, ThePolicyHandsBackWhatWasWrittenPerClass) {
    QOBOstPolicy policy;
    EXPECT_EQ(policy.GetOptions<QOBOstExportOptionsStep>().GetExportUnits(), QOBOstLengthUnitType::Millimetre);
    QOBOstExportOptionsStep step = policy.GetOptions<QOBOstExportOptionsStep>();
    step.SetExportUnits(QOBOstLengthUnitType::Inch);
    step.SetFileTolerance(0.5);
    policy.SetOptions(step);
    // The getter fills a fresh object with the policy's values; changing it changes nothing.
    QOBOstExportOptionsStep read = policy.GetOptions<QOBOstExportOptionsStep>();
    EXPECT_EQ(read.GetExportUnits(), QOBOstLengthUnitType::Inch);
    EXPECT_EQ(read.GetFileTolerance(), 0.5);
    // Changes read only; without a SetOptions the policy must go on answering 0.5.
    read.SetFileTolerance(2);
    EXPECT_EQ(policy.GetOptions<QOBOstExportOptionsStep>().GetFileTolerance(), 0.5);
    EXPECT_EQ(policy.GetOptions<QOBOstExportOptionsIges>().GetExportUnits(), QOBOstLengthUnitType::Millimetre)
        << "another format's options keep their defaults";
    const auto& written = policy.WrittenValues();
    // ASSERT rather than EXPECT, since at below throws when the class has no entry. The key is the
    // class's name as text.
    ASSERT_EQ(written.count("QOBOstExportOptionsStep"), 1u);
    const std::vector<ostrel::OptionValue>& values = written.at("QOBOstExportOptionsStep");
    // Three values are listed although the test set two, so a value left alone is listed as well.
    // The assertion also guards the indexing that follows.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].value, "8");
    EXPECT_EQ(values[2].name, "fileTolerance");
    EXPECT_EQ(values[2].value, "0.5");
}

TEST(ExportOptions, NestedAndColourValuesAreListedByName) {
    QOBOstExportOptionsVelkorV4 v4;
    QOBOstExportVelkorV4ModelInfo info;
    info.SetAuthorName(L"Ana");
    info.SetModelName(L"Bracket");
    v4.SetModelInfo(info);
    // The model info is spread over the list with its member's name in front, so authorName inside
    // modelInfo becomes modelInfo.authorName. It comes ahead of the two values that weren't set.
    const std::vector<ostrel::OptionValue> values = v4.JournalValues();
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0].name, "modelInfo.authorName");
    EXPECT_EQ(values[0].value, "Ana");
    EXPECT_EQ(values[1].name, "modelInfo.modelName");
    EXPECT_EQ(values[1].value, "Bracket");
    QOBOstExportOptionsPDF pdf;
    pdf.SetBackgroundColor(1, 2, 3);
    const std::vector<ostrel::OptionValue> colour = pdf.JournalValues();
    // One colour call becomes three entries, one a channel, with the numbers written as text. Blue
    // is the third, so index 2.
    ASSERT_EQ(colour.size(), 3u);
    EXPECT_EQ(colour[2].name, "backgroundColor.blue");
    EXPECT_EQ(colour[2].value, "3");
}

}  // namespace
}  // namespace quarn_test
