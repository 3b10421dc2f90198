/*
 * Checks that the options classes carry their values through a policy into the journal and back
 * out of their getters. A table holds, for each class, a function that writes every setter, the
 * values this must journal and the values of a fresh object; the group classes are listed here and
 * the per-format ones are added from their own table. One test runs the writers against the
 * journal, another compares the fresh objects with the defaults. The remaining tests read options
 * back from a policy and derive the log file path from the logging settings.
 */
#include "format_options_cases.h"
#include "journal_support.h"
#include "log_file.h"
#include "ostrel/quarn/all.h"

#include <functional>
#include <utility>

namespace {

using namespace quarn_test;

// Lets the tables give enum values as the plain numbers that the journal shows. The cast does not
// check that the enum has an enumerator for the number.
template <class E>
E as(int value) {
    return static_cast<E>(value);
}

// One options class: what a write of every setter with values off its defaults journals, and
// what a default object journals.
struct OptionsCase {
    // Compared with the class in the journal line, and also the key under which the policy is
    // asked for the options.
    const char* className;
    // Has to call SetOptions exactly once, because the journal test expects a single line for each
    // class.
    std::function<void(QOBOstPolicy&)> writeEverySetter;
    std::function<std::vector<ostrel::OptionValue>()> defaults;
    // In the order in which the class journals them; the comparison depends on the order as well
    // as on the values.
    Values written;
    Values defaultValues;
};

// Each call of the returned function builds a new object, so nothing set by a writer can show up
// among the defaults.
template <class Options>
std::function<std::vector<ostrel::OptionValue>()> defaultsOf() {
    return [] { return Options{}.JournalValues(); };
}

// Every writer takes a copy of the options out of the policy, changes it and puts it back with
// SetOptions, which is what gets journaled. The expected values are texts, and the fields of a
// nested setting carry its name and a dot in front. Each number written differs from its default,
// since a setter that did nothing would otherwise go unnoticed.
std::vector<OptionsCase> groupOptionsCases() {
    return {
        {"QOBOstGeneralOptions",
         [](QOBOstPolicy& policy) {
             QOBOstLoggingSettings logging;
             logging.SetLogEventLevel(as<QOBOstLogEventLevelType>(5));
             logging.SetLogFileEncoding(as<QOBOstLogFileEncodingType>(3));
             // The accented letters go in as wide characters and must come out as the same letters
             // in the narrow text of the journal.
             logging.SetLoggingOutputDirectory(L"/tmp/logs/\u00e9t\u00e9");
             logging.SetLogFileName(L"run.log");
             logging.SetLoggingMode(as<QOBOstLoggingModeType>(2));
             QOBOstGeneralOptions options = policy.GetOptions<QOBOstGeneralOptions>();
             options.SetLoggingSettings(logging);
             // Written in hexadecimal but journaled in decimal: 0x8003 is 32768 + 3 = 32771.
             options.SetMemoryManagementMode(0x8003);
             policy.SetOptions(options);
         },
         defaultsOf<QOBOstGeneralOptions>(),
         {{"loggingSettings.logEventLevel", "5"},
          {"loggingSettings.logFileEncoding", "3"},
          {"loggingSettings.loggingOutputDirectory", "/tmp/logs/\u00e9t\u00e9"},
          {"loggingSettings.logFileName", "run.log"},
          {"loggingSettings.loggingMode", "2"},
          {"memoryManagementMode", "32771"}},
         {{"loggingSettings.logEventLevel", "1"},
          {"loggingSettings.logFileEncoding", "1"},
          {"loggingSettings.loggingOutputDirectory", ""},
          {"loggingSettings.logFileName", ""},
          {"loggingSettings.loggingMode", "1"},
          {"memoryManagementMode", "0"}}},
        {"QOBOstGraphicalOptions",
         [](QOBOstPolicy& policy) {
             QOBOstBRepTessellationSettings tessellation;
             tessellation.SetMaxChordalDeviation(0.025);
             QOBOstGraphicalOptions options = policy.GetOptions<QOBOstGraphicalOptions>();
             options.SetBRepTessellationSettings(tessellation);
             options.SetTranslateReferenceGeometryMode(as<QOBOstTranslateReferenceGeometryMode>(2));
             options.SetVisuTessellationMode(as<QOBOstVisuBRepTessellationModeType>(3));
             options.SetVisuTextDataMode(as<QOBOstVisuTextDataMode>(2));
             options.SetVisuTextStrokingMode(as<QOBOstVisuTextStrokingMode>(4));
             policy.SetOptions(options);
         },
         defaultsOf<QOBOstGraphicalOptions>(),
         {{"bRepTessellationSettings.maxChordalDeviation", "0.025"},
          {"translateReferenceGeometryMode", "2"},
          {"visuTessellationMode", "3"},
          {"visuTextDataMode", "2"},
          {"visuTextStrokingMode", "4"}},
         {{"bRepTessellationSettings.maxChordalDeviation", "0.1"},
          {"translateReferenceGeometryMode", "1"},
          {"visuTessellationMode", "1"},
          {"visuTextDataMode", "1"},
          {"visuTextStrokingMode", "1"}}},
        {"QOBOstMechanicalOptions",
         [](QOBOstPolicy& policy) {
             QOBOstMechanicalOptions options = policy.GetOptions<QOBOstMechanicalOptions>();
             options.SetFeatureToleranceProcessingMode(as<QOBOstFeatureToleranceProcessingModeType>(2));
             // The default of this mode is 1, so here 0 is the value that differs from it.
             options.SetMiscDataProcessingMode(as<QOBOstMiscDataProcessingModeType>(0));
             policy.SetOptions(options);
         },
         defaultsOf<QOBOstMechanicalOptions>(),
         {{"featureToleranceProcessingMode", "2"}, {"miscDataProcessingMode", "0"}},
         {{"featureToleranceProcessingMode", "1"}, {"miscDataProcessingMode", "1"}}},
        {"QOBOstModelerOptionsTesk",
         [](QOBOstPolicy& policy) {
             QOBOstTeskSplineResurfacingSetting spline;
             spline.SetSplineResurfacingMode(as<QOBOstTeskSplineResurfacingModeType>(3));
             // The journal writes this tolerance as "1e-05", with a two-digit exponent, while the
             // default appears as plain "0.01". The expected texts have to follow that format.
             spline.SetSplineResurfacingTolerance(1e-5);
             QOBOstModelerOptionsTesk options = policy.GetOptions<QOBOstModelerOptionsTesk>();
             options.SetAttributeProcessingMode(as<QOBOstAttributeProcessingModeType>(2));
             // A negative value must keep its sign on the way, so the journal has to show "-1".
             options.SetHealingType(as<QOBOstTeskHealType>(-1));
             // The enumerator is journaled by its number, 8 for Inch; the default 4 is Millimetre,
             // which the getter test below reads by name.
             options.SetModelerUnits(QOBOstLengthUnitType::Inch);
             options.SetPreserveMfgModeType(as<QOBOstPreserveMfgModeType>(2));
             options.SetPreserveModelAssociativityModeType(as<QOBOstPreserveModelAssociativityModeType>(2));
             options.SetPreservePMIModeType(as<QOBOstPreservePMIModeType>(0));
             options.SetSplineResurfacingSetting(spline);
             options.SetTopologicalEntityInspectorMode(as<QOBOstTopologicalEntityInspectorModeType>(2));
             policy.SetOptions(options);
         },
         defaultsOf<QOBOstModelerOptionsTesk>(),
         {{"attributeProcessingMode", "2"},
          {"healingType", "-1"},
          {"modelerUnits", "8"},
          {"preserveMfgModeType", "2"},
          {"preserveModelAssociativityModeType", "2"},
          {"preservePMIModeType", "0"},
          {"splineResurfacingSetting.splineResurfacingMode", "3"},
          {"splineResurfacingSetting.splineResurfacingTolerance", "1e-05"},
          {"topologicalEntityInspectorMode", "2"}},
         {{"attributeProcessingMode", "1"},
          {"healingType", "0"},
          {"modelerUnits", "4"},
          {"preserveMfgModeType", "1"},
          {"preserveModelAssociativityModeType", "1"},
          {"preservePMIModeType", "1"},
          {"splineResurfacingSetting.splineResurfacingMode", "1"},
          {"splineResurfacingSetting.splineResurfacingTolerance", "0.01"},
          {"topologicalEntityInspectorMode", "1"}}},
    };
}

// The per-format classes journal only what was set: a fresh object lists nothing.
std::vector<OptionsCase> optionsCases() {
    std::vector<OptionsCase> cases = groupOptionsCases();
    // Taken by a non-const reference so that the functions and value lists can be moved into the
    // common case type. The empty braces at the end are the default values, as a fresh object of
    // these classes lists none.
    for (FormatOptionsCase& format : formatOptionsCases())
        cases.push_back(
            {format.className, std::move(format.writeRow), std::move(format.fresh), std::move(format.journaled), {}});
    return cases;
}

TEST_F(Journal, AnOptionsWriteJournalsItsClassAndEverySettersValueInOrder) {
    for (const OptionsCase& options : optionsCases()) {
        SCOPED_TRACE(options.className);
        // Removes the lines of the class before, so that the count of one below holds in every
        // round.
        fs::remove(m_journal);
        QOBOstPolicy policy;
        options.writeEverySetter(policy);
        const std::vector<rapidjson::Document> lines = journalLines(m_journal);
        // One line for the whole write also means that reading the options from the policy is not
        // journaled. The ASSERT guards lines[0], and a failure here ends the test for the
        // remaining classes too.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(field(lines[0], "kind"), "option");
        EXPECT_EQ(field(lines[0], "class"), options.className);
        EXPECT_EQ(inOrder(lines[0]["values"]), options.written);
        EXPECT_TRUE(policy.HasOptions(options.className));
    }
}

TEST(OptionsClasses, AFreshObjectHoldsTheEngineDefaults) {
    for (const OptionsCase& options : optionsCases()) {
        SCOPED_TRACE(options.className);
        // Asks the object directly for its journal values, so neither a policy nor a journal file
        // is involved.
        EXPECT_EQ(inOrder(options.defaults()), options.defaultValues);
    }
}

// What a policy read back answers through the getters is what the setters wrote, nested
// settings included; values not set keep what the policy had.
TEST(OptionsClasses, GettersAnswerWhatThePolicyKept) {
    QOBOstPolicy policy;
    QOBOstModelerOptionsTesk modeler = policy.GetOptions<QOBOstModelerOptionsTesk>();
    QOBOstTeskSplineResurfacingSetting spline;
    spline.SetSplineResurfacingTolerance(0.5);
    EXPECT_TRUE(modeler.SetSplineResurfacingSetting(spline));
    EXPECT_TRUE(modeler.SetHealingType(as<QOBOstTeskHealType>(-1)));
    policy.SetOptions(modeler);

    // Reads a new copy from the policy, so the values below come from what the policy stored and
    // not from the object that was set.
    QOBOstModelerOptionsTesk again = policy.GetOptions<QOBOstModelerOptionsTesk>();
    EXPECT_EQ(again.GetSplineResurfacingSetting().GetSplineResurfacingTolerance(), 0.5);
    EXPECT_EQ(again.GetHealingType(), as<QOBOstTeskHealType>(-1));
    // The units were never set, so they still have their default after the round trip.
    EXPECT_EQ(again.GetModelerUnits(), QOBOstLengthUnitType::Millimetre);
    // Changes one value on the copy that was read back. The tolerance of 0.5 has to survive this
    // second write; options built from scratch would have put it back to 0.01.
    again.SetPreservePMIModeType(as<QOBOstPreservePMIModeType>(2));
    policy.SetOptions(again);
    EXPECT_EQ(
        policy.GetOptions<QOBOstModelerOptionsTesk>().GetSplineResurfacingSetting().GetSplineResurfacingTolerance(),
        0.5);

    QOBOstGeneralOptions general;
    QOBOstLoggingSettings logging;
    logging.SetLogFileName(L"n.log");
    general.SetLoggingSettings(logging);
    general.SetMemoryManagementMode(7);
    // The expected side is a std::wstring so that the characters are compared; two wide pointers
    // would be compared by address.
    EXPECT_EQ(general.GetLoggingSettings().GetLogFileName().ToWChar(), std::wstring(L"n.log"));
    EXPECT_EQ(general.GetMemoryManagementMode(), 7);
}

struct LogFileCase {
    const wchar_t* directory;
    const wchar_t* name;
    const wchar_t* path;
};

TEST(OptionsClasses, TheLoggingSettingsNameTheEnginesLogFile) {
    // Directory and name are joined with one slash, whether or not the directory already ends in
    // one: both "/var/log/ost" and "/var/log/ost/" lead to "/var/log/ost/run.log". A directory
    // without a name falls back to "ostrel.log".
    const LogFileCase cases[] = {
        {L"", L"", L""},
        {L"", L"run.log", L""},  // no directory, no log file
        {L"/var/log/ost", L"run.log", L"/var/log/ost/run.log"},
        {L"/var/log/ost/", L"run.log", L"/var/log/ost/run.log"},
        {L"/var/log/ost", L"", L"/var/log/ost/ostrel.log"},
    };
    // A policy on which no general options were set names no log file either.
    EXPECT_TRUE(ostrel::quarn::detail::logFilePath(QOBOstPolicy()).IsEmpty());
    for (const LogFileCase& entry : cases) {
        // Labels a failure with directory and name, so the rows with an empty text can still be
        // told apart.
        SCOPED_TRACE(quarn_test::narrow(QOBOstWString(entry.directory)) + "|" +
                     quarn_test::narrow(QOBOstWString(entry.name)));
        QOBOstPolicy policy;
        QOBOstLoggingSettings logging;
        logging.SetLoggingOutputDirectory(entry.directory);
        logging.SetLogFileName(entry.name);
        QOBOstGeneralOptions general = policy.GetOptions<QOBOstGeneralOptions>();
        general.SetLoggingSettings(logging);
        // The path is worked out from the policy, so the settings have to be stored there first;
        // changing the copy alone has no effect on it.
        policy.SetOptions(general);
        EXPECT_EQ(std::wstring(ostrel::quarn::detail::logFilePath(policy).ToWChar()), std::wstring(entry.path));
    }
}

}  // namespace
