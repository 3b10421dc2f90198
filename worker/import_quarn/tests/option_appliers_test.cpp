// The option groups of a command reaching the engine's policy, as the engine's journal shows
// each write, and the run-wide wishes reaching the importer.
#include "core/frame/testing/test_folder.h"
#include "engine_journal.h"
#include "import_quarn/testing/test_importer.h"
#include "mz_voy/testing/log_capture.h"
#include "ostrel/quarn/tesk_error.h"
#include "zqk_api/options/option_groups.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <system_error>

namespace zqk::ostrel::quarn {
namespace {

using testing::FormatChoice;
using ::testing::IsSubsetOf;
using testing::TestImporter;
using Values = std::map<std::string, std::string>;

// Fills option groups, applies them through a test importer and compares what reached the engine's
// policy with the expected text values. The path runs from the group through ImportOptions and
// apply() to the policy, whose writes the journal records and lastOptions() returns as a map of
// setting names to strings. Wishes for the whole run bypass the journal and are read from the
// importer that apply() returns. Plain integers are cast to the option enums, so a table row can
// hold a number outside the range the translation accepts and show what becomes of it.
template <class Enum>
Enum as(int value) {
    return static_cast<Enum>(value);
}

// The log capture and the journal belong to the fixture and not to one apply() call, so a test
// that applies twice sees the entries of both runs in them.
class OptionAppliers : public ::testing::Test {
protected:
    // Applies the groups with a fresh importer; answers the importer for its wishes.
    std::unique_ptr<TestImporter> apply(const ImportOptions& options, const FormatChoice& choice = {}) {
        // A new importer for each call keeps the policy and wishes of an earlier call out of the
        // next one.
        auto importer = std::make_unique<TestImporter>(choice);
        importer->applyOptions(options);
        return importer;
    }

    void TearDown() override {
        // With an error code, remove_all reports a failure there instead of throwing, so leftovers
        // on disk cannot fail a test that has passed.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    mz_voy::testing::LogCapture log;
    // Declared before the journal because members are initialised in declaration order and the
    // journal is built from this path.
    std::filesystem::path folder = mp::testing::testFolder("option_appliers");
    EngineJournal journal{folder};
};

// ---- general options -----------------------------------------------------------------------

struct GeneralCase {
    // Also becomes the suffix of the generated test name, so it must be unique within the suite
    // and consist of characters that are valid there.
    const char* name;
    int loggingMode;
    std::wstring directory;
    int memoryManagementMode;
    int logEventLevel;
    // Holds the settings this row is about; those it leaves out are not checked.
    Values expected;
};

class GeneralOptions : public OptionAppliers, public ::testing::WithParamInterface<GeneralCase> {};

TEST_P(GeneralOptions, ReachThePolicyUnderTheirConditions) {
    const GeneralCase& row = GetParam();
    auto group = std::make_shared<OptionsGeneral>();
    group->setLogEventLevel(as<ELogEventLevelType>(row.logEventLevel));
    // The encoding is the same in each row: it has to arrive as "2" even where the logging mode or
    // directory keeps the other log settings from being written.
    group->setLogFileEncoding(as<ELogFileEncodingType>(2));
    group->setLoggingMode(as<ELoggingModeType>(row.loggingMode));
    group->setLoggingOutputDirectory(row.directory);
    group->setLogFileName(L"run.log");
    group->setMemoryManagementMode(row.memoryManagementMode);
    ImportOptions options;
    options.setFormatOptions(group);
    apply(options);

    // The settings of a group reach the policy in one write, not in one write per setting.
    EXPECT_EQ(journal.optionWrites("QOBOstGeneralOptions"), 1u);
    // The row is the subset and the journal's map the superset, so each listed name must appear
    // with exactly the listed value.
    EXPECT_THAT(row.expected, IsSubsetOf(journal.lastOptions("QOBOstGeneralOptions")));
    EXPECT_EQ(log.count(4, "Setting general Ostrel options"), 1u);
}

// Memory management 255 leaves "0" in the policy, while 0x1003, which is 4096 + 3, passes as 4099
// without going through a table. Event level 9 does go through one and ends as 0, where levels 1
// to 4 arrive unchanged. For the logging mode, "1" is what the policy shows when nothing is
// written to it.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralOptions,
    ::testing::Values(GeneralCase{"everythingSet",
                                  2,
                                  L"/tmp/Ördner",
                                  7,
                                  3,
                                  {{"loggingSettings.logEventLevel", "3"},
                                   {"loggingSettings.logFileEncoding", "2"},
                                   {"loggingSettings.loggingOutputDirectory", "/tmp/Ördner"},
                                   {"loggingSettings.logFileName", "run.log"},
                                   {"loggingSettings.loggingMode", "2"},
                                   {"memoryManagementMode", "7"}}},
                      // Mode 0 or no directory: where and whether the engine logs stays as it was.
                      GeneralCase{"loggingModeZero",
                                  0,
                                  L"/tmp/logs",
                                  0,
                                  4,
                                  {{"loggingSettings.logEventLevel", "4"},
                                   {"loggingSettings.logFileEncoding", "2"},
                                   {"loggingSettings.loggingOutputDirectory", ""},
                                   {"loggingSettings.logFileName", ""},
                                   {"loggingSettings.loggingMode", "1"}}},
                      GeneralCase{"emptyDirectory",
                                  2,
                                  L"",
                                  0,
                                  2,
                                  {{"loggingSettings.logEventLevel", "2"},
                                   {"loggingSettings.loggingOutputDirectory", ""},
                                   {"loggingSettings.logFileName", ""},
                                   {"loggingSettings.loggingMode", "1"}}},
                      GeneralCase{"keepMemoryManagement", 1, L"", 255, 1, {{"memoryManagementMode", "0"}}},
                      GeneralCase{
                          "memoryManagementFlagsPassThrough", 1, L"", 0x1003, 1, {{"memoryManagementMode", "4099"}}},
                      GeneralCase{"levelOutsideTheTable", 1, L"", 0, 9, {{"loggingSettings.logEventLevel", "0"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- graphical and mechanical options ------------------------------------------------------

TEST_F(OptionAppliers, GraphicalOptionsKeepTheTessellationModeForZero) {
    // Mode 0 writes nothing and the policy keeps its "1"; mode 3 is the counterpart that shows the
    // setting does arrive otherwise.
    for (int visuMode : {0, 3}) {
        auto group = std::make_shared<OptionsGraphical>();
        group->setTesselationMaxChordalDeviation(0.25);
        // 7 lies outside the translated range and becomes "0", unlike the text modes 2 and 5
        // below, which pass unchanged.
        group->setTranslateReferenceGeometryMode(as<ETranslateReferenceGeometryMode>(7));
        group->setVisuBRepTessellationMode(as<EVisuBRepTessellationModeType>(visuMode));
        group->setVisuTextDataMode(as<EVisuTextDataMode>(2));
        group->setVisuTextStrokingMode(as<EVisuTextStrokingMode>(5));
        ImportOptions options;
        options.setFormatOptions(group);
        apply(options);
        // Compares the whole map, so an additional setting would fail the test as much as a wrong
        // value.
        EXPECT_EQ(journal.lastOptions("QOBOstGraphicalOptions"),
                  (Values{{"bRepTessellationSettings.maxChordalDeviation", "0.25"},
                          {"translateReferenceGeometryMode", "0"},
                          {"visuTessellationMode", visuMode == 0 ? "1" : "3"},
                          {"visuTextDataMode", "2"},
                          {"visuTextStrokingMode", "5"}}))
            << "visualization tessellation mode " << visuMode;
    }
}

TEST_F(OptionAppliers, MechanicalOptionsAreTranslated) {
    auto group = std::make_shared<OptionsMechanical>();
    group->setFeatureToleranceProcessingMode(as<EFeatureToleranceProcessingModeType>(2));
    // 5 lies outside the table and becomes "0", while the tolerance mode 2 above passes.
    group->setMiscDataProcessingMode(as<EMiscDataProcessingModeType>(5));
    ImportOptions options;
    options.setFormatOptions(group);
    apply(options);
    EXPECT_EQ(journal.lastOptions("QOBOstMechanicalOptions"),
              (Values{{"featureToleranceProcessingMode", "2"}, {"miscDataProcessingMode", "0"}}));
}

// ---- modeler options -----------------------------------------------------------------------

struct ModelerCase {
    const char* name;
    // Written to the policy when above 0; for 0 and -1 the policy keeps its own 0.01.
    double tolerance;
    // The engine counts one lower: 1, 2 and 3 become 0, 1 and 2. The numbers on either side of
    // that range, 0 and 4, become -1.
    int healType;
    // Passes unchanged up to 13; 14 is past the table and becomes 0.
    int units;
    // Lists the settings that vary with the row; the test adds the constant ones itself.
    Values expected;
};

class ModelerOptions : public OptionAppliers, public ::testing::WithParamInterface<ModelerCase> {};

TEST_P(ModelerOptions, ReachThePolicyUnderTheirConditions) {
    const ModelerCase& row = GetParam();
    auto group = std::make_shared<OptionsModeler>();
    group->setTeskSplineResurfacingMode(as<ETeskSplineResurfacingModeType>(3));
    group->setSplineResurfacingTolerance(row.tolerance);
    group->setAttributeProcessingMode(as<EAttributeProcessingModeType>(2));
    group->setTeskHealType(as<ETeskHealType>(row.healType));
    group->setModelerUnits(as<ELengthUnitType>(row.units));
    group->setPreserveMfgMode(as<EPreserveMfgModeType>(2));
    group->setPreserveModelAssociativityMode(as<EPreserveModelAssociativityModeType>(2));
    // 3 is outside the range for this mode, hence the "0" expected below, while the neighbouring
    // modes with 2 pass.
    group->setPreservePMIMode(as<EPreservePMIModeType>(3));
    group->setTopologicalEntityInspectorMode(as<ETopologicalEntityInspectorModeType>(2));
    ImportOptions options;
    options.setFormatOptions(group);
    apply(options);

    // These settings do not depend on the row. The resurfacing mode is among them because it is
    // written even when the tolerance is not.
    Values expected{{"splineResurfacingSetting.splineResurfacingMode", "3"},
                    {"attributeProcessingMode", "2"},
                    {"preserveMfgModeType", "2"},
                    {"preserveModelAssociativityModeType", "2"},
                    {"preservePMIModeType", "0"},
                    {"topologicalEntityInspectorMode", "2"}};
    // Map insertion does not overwrite, so a row that repeated one of the names above would have
    // its value silently ignored.
    expected.insert(row.expected.begin(), row.expected.end());
    // Exact equality, stricter than the subset check for the general options: the row and the
    // constant values together must name each setting the journal reports.
    EXPECT_EQ(journal.lastOptions("QOBOstModelerOptionsTesk"), expected);
    EXPECT_EQ(log.count(2, "Modeler options are absent"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModelerOptions,
                         ::testing::Values(ModelerCase{"toleranceAndFirstHealType",
                                                       0.5,
                                                       1,
                                                       13,
                                                       {{"splineResurfacingSetting.splineResurfacingTolerance", "0.5"},
                                                        {"healingType", "0"},
                                                        {"modelerUnits", "13"}}},
                                           // No tolerance of 0 or below reaches the engine; the resurfacing mode does.
                                           ModelerCase{"zeroToleranceKeepsTheEngines",
                                                       0,
                                                       3,
                                                       2,
                                                       {{"splineResurfacingSetting.splineResurfacingTolerance", "0.01"},
                                                        {"healingType", "2"},
                                                        {"modelerUnits", "2"}}},
                                           ModelerCase{"negativeTolerance",
                                                       -1,
                                                       2,
                                                       14,
                                                       {{"splineResurfacingSetting.splineResurfacingTolerance", "0.01"},
                                                        {"healingType", "1"},
                                                        {"modelerUnits", "0"}}},
                                           ModelerCase{"healTypeZero",
                                                       0.5,
                                                       0,
                                                       4,
                                                       {{"splineResurfacingSetting.splineResurfacingTolerance", "0.5"},
                                                        {"healingType", "-1"},
                                                        {"modelerUnits", "4"}}},
                                           ModelerCase{"healTypeAboveThree",
                                                       0.5,
                                                       4,
                                                       4,
                                                       {{"splineResurfacingSetting.splineResurfacingTolerance", "0.5"},
                                                        {"healingType", "-1"},
                                                        {"modelerUnits", "4"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- missing groups and the run-wide wishes --------------------------------------------------

TEST_F(OptionAppliers, MissingGroupsAreLoggedAndLeaveThePolicyAlone) {
    // A general group is filed under the modeler number, so it satisfies neither lookup and all
    // four groups count as missing.
    ImportOptions options;
    // A group under a number of another class does not count.
    options.setFormatOptions(eOptionsModeler, std::make_shared<OptionsGeneral>());
    const auto importer = apply(options);

    EXPECT_EQ(log.count(4, "General options are absent"), 1u);
    EXPECT_EQ(log.count(4, "Graphical options are absent"), 1u);
    EXPECT_EQ(log.count(4, "Mechanical options are absent"), 1u);
    EXPECT_EQ(log.count(2, "Modeler options are absent"), 1u);
    // The modeler message belongs to level 2 and the other three to level 4; this rules out that
    // it is logged at both.
    EXPECT_EQ(log.count(4, "Modeler options are absent"), 0u);
    // A missing group must not cause a write of default values, so the journal has no line at all.
    EXPECT_TRUE(journal.lines().empty());
    EXPECT_FALSE(importer->enginePolicy().HasOptions("QOBOstModelerOptionsTesk"));
    EXPECT_EQ(importer->formatOptionsApplied(), 1) << "the format's options come all the same";
}

TEST_F(OptionAppliers, GroupsThenFormatOptionsThenTheWishes) {
    std::vector<std::string> order;
    FormatChoice choice;
    choice.multiProcess = true;
    // Runs while the format's own options are being applied and notes how many journal lines exist
    // at that moment. It captures the local vector by reference, which is fine as apply() returns
    // before the vector dies.
    choice.duringFormatOptions = [&] { order.push_back(std::to_string(journal.lines().size())); };
    ImportOptions options;
    options.setFormatOptions(std::make_shared<OptionsGeneral>());
    options.setFormatOptions(std::make_shared<OptionsModeler>());
    options.setWorldOrientation(true);
    options.setMiscData(true);
    // An explicit false against the true of the format's choice: the wish can switch
    // multi-processing on but not off.
    options.setMultiProcess(false);
    options.setTeskSaveVersion(27);
    const auto importer = apply(options, choice);

    // One element means the hook ran once, and "2" is one line for each of the two groups set
    // above.
    EXPECT_EQ(order, std::vector<std::string>{"2"}) << "both groups were written before the format's options";
    EXPECT_TRUE(importer->wantsMultiProcess()) << "a command's false wish keeps the format's choice";
    EXPECT_TRUE(importer->wantsWorldOrientation());
    EXPECT_TRUE(importer->wantsMiscData());
    EXPECT_EQ(importer->saveVersion(), 27);

    // The opposite case: the default format choice with a wish of true.
    ImportOptions wishing;
    wishing.setMultiProcess(true);
    EXPECT_TRUE(apply(wishing)->wantsMultiProcess());
    // Without a version in the command the importer keeps its own 31, whereas 27 replaced it
    // above.
    EXPECT_EQ(apply(ImportOptions())->saveVersion(), 31);
}

}  // namespace
}  // namespace zqk::ostrel::quarn
