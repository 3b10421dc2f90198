#include "journal_support.h"
#include "ostrel/quarn/format_import_options.h"
#include "ostrel/quarn/policy.h"

#include <functional>
#include <utility>

namespace {

using namespace quarn_test;
using Values = std::vector<std::pair<std::string, std::string>>;

template <class E>
E as(int value) {
    return static_cast<E>(value);
}

Values inOrder(const std::vector<ostrel::OptionValue>& values) {
    Values out;
    for (const ostrel::OptionValue& value : values) out.emplace_back(value.name, value.value);
    return out;
}

Values inOrder(const rapidjson::Value& values) {
    Values out;
    for (auto member = values.MemberBegin(); member != values.MemberEnd(); ++member)
        out.emplace_back(member->name.GetString(), member->value.GetString());
    return out;
}

// One class: its setters called in the order the importer of its format calls them, with values
// off the defaults (and outside the enums' ranges here and there), and what the journal shows.
struct SetterCase {
    const char* className;
    std::function<void(QOBOstPolicy&)> writeRow;
    Values journaled;
};

template <class Options>
std::function<void(QOBOstPolicy&)> writing(std::function<void(Options&)> row) {
    return [row](QOBOstPolicy& policy) {
        Options options = policy.GetOptions<Options>();
        row(options);
        policy.SetOptions(options);
    };
}

// NX, Solid Edge, JT and Grivelt call the same row on their Direct and kernel classes.
template <class Options>
void nxRow(Options& o) {
    o.SetTranslateHiddenEntitiesMode(as<QOBOstTranslateHiddenEntitiesModeType>(3));
    o.SetTranslateSuppressedEntitiesMode(as<QOBOstTranslateSuppressedEntitiesModeType>(2));
    o.SetTranslateFreeCurvesMode(as<QOBOstTranslateFreeCurvesModeType>(2));
    o.SetTranslateFreePointsMode(as<QOBOstTranslateFreePointsModeType>(0));
    o.SetVisuPMIProcessingMode(as<QOBOstVisuPMIProcessingMode>(1));
    o.SetAssemblyPathSearchStrategy(L"/p/a;/p/b;/in", as<QOBOstAssemblyPathPrefType>(2));
    o.SetImportConfiguration(L"Lite");
    o.SetPersistentNameProcessingMode(0x13);
}
const Values kNxValues{{"translateHiddenEntitiesMode", "3"},
                       {"translateSuppressedEntitiesMode", "2"},
                       {"translateFreeCurvesMode", "2"},
                       {"translateFreePointsMode", "0"},
                       {"visuPMIProcessingMode", "1"},
                       {"assemblyPathSearchStrategy.searchPaths", "/p/a;/p/b;/in"},
                       {"assemblyPathSearchStrategy.preference", "2"},
                       {"importConfiguration", "Lite"},
                       {"persistentNameProcessingMode", "19"}};

template <class Options>
void solidEdgeRow(Options& o) {
    o.SetTranslateHiddenEntitiesMode(as<QOBOstTranslateHiddenEntitiesModeType>(2));
    o.SetTranslateFreeCurvesMode(as<QOBOstTranslateFreeCurvesModeType>(2));
    o.SetAssemblyPathSearchStrategy(L"/in", as<QOBOstAssemblyPathPrefType>(0));
    o.SetPersistentNameProcessingMode(0);
}
const Values kSolidEdgeValues{{"translateHiddenEntitiesMode", "2"},
                              {"translateFreeCurvesMode", "2"},
                              {"assemblyPathSearchStrategy.searchPaths", "/in"},
                              {"assemblyPathSearchStrategy.preference", "0"},
                              {"persistentNameProcessingMode", "0"}};

template <class Options>
void jtRow(Options& o) {
    o.SetImportEdgesMode(as<QOBOstImportEdgesModeType>(2));
    o.SetImportVisuLOD(L"");  // set even when empty
    o.SetUserPropertiesMode(as<QOBOstUserPropertiesModeType>(2));
}
const Values kJtValues{{"importEdgesMode", "2"}, {"importVisuLOD", ""}, {"userPropertiesMode", "2"}};

template <class Options>
void griveltRow(Options& o) {
    o.SetFileVersionSupportMode(as<QOBOstFileVersionSupportModeType>(2));
    o.SetTranslateHiddenEntitiesMode(as<QOBOstTranslateHiddenEntitiesModeType>(0));
    o.SetTranslateSuppressedEntitiesMode(as<QOBOstTranslateSuppressedEntitiesModeType>(2));
    EXPECT_TRUE(o.SetImportProductStructureMode(as<QOBOstImportProductStructureMode>(3)));
    o.SetVisuPMIProcessingMode(as<QOBOstVisuPMIProcessingMode>(2));
    o.SetAssemblyPathSearchStrategy(L"/in", as<QOBOstAssemblyPathPrefType>(1));
    o.SetImportConfiguration(L"\u00c9t\u00e9");
    o.SetPersistentNameProcessingMode(0xFFFF);
}
const Values kGriveltValues{{"fileVersionSupportMode", "2"},
                            {"translateHiddenEntitiesMode", "0"},
                            {"translateSuppressedEntitiesMode", "2"},
                            {"importProductStructureMode", "3"},
                            {"visuPMIProcessingMode", "2"},
                            {"assemblyPathSearchStrategy.searchPaths", "/in"},
                            {"assemblyPathSearchStrategy.preference", "1"},
                            {"importConfiguration", "\u00c9t\u00e9"},
                            {"persistentNameProcessingMode", "65535"}};

std::vector<SetterCase> setterCases() {
    return {
        {"QOBOstImportOptionsVelkorV4",
         writing<QOBOstImportOptionsVelkorV4>([](auto& o) {
             o.SetImportLayerFilter(L"Layer 1;Layer \u00e9");
             o.SetTranslateHiddenEntitiesMode(as<QOBOstTranslateHiddenEntitiesModeType>(3));
         }),
         {{"importLayerFilter", "Layer 1;Layer \u00e9"}, {"translateHiddenEntitiesMode", "3"}}},
        {"QOBOstImportOptionsVelkorV5",
         writing<QOBOstImportOptionsVelkorV5>([](auto& o) {
             o.SetFileVersionSupportMode(as<QOBOstFileVersionSupportModeType>(2));
             o.SetProcessInWorkObject(as<QOBOstProcessInWorkObjectModeType>(2));
             o.SetAssemblyUnfoldedViewMode(as<QOBOstOptionAssemblyUnfoldedViewMode>(2));
             o.SetVisuPMIProcessingMode(as<QOBOstVisuPMIProcessingMode>(2));
             o.SetProcessMfgDataMode(as<QOBOstProcessMfgDataModeType>(0));
             o.SetTranslateHiddenEntitiesMode(as<QOBOstTranslateHiddenEntitiesModeType>(2));
             o.SetTranslateSuppressedEntitiesMode(as<QOBOstTranslateSuppressedEntitiesModeType>(2));
             o.SetNameProcessingMode(as<QOBOstNameProcessingModeType>(2));
             o.SetAssemblyPathSearchStrategy(L"", as<QOBOstAssemblyPathPrefType>(3));
             o.SetEdgeAttributesMode(as<QOBOstEdgeAttributeModeType>(-1));
             o.SetPersistentNameProcessingMode(255);
         }),
         {{"fileVersionSupportMode", "2"},
          {"processInWorkObject", "2"},
          {"assemblyUnfoldedViewMode", "2"},
          {"visuPMIProcessingMode", "2"},
          {"processMfgDataMode", "0"},
          {"translateHiddenEntitiesMode", "2"},
          {"translateSuppressedEntitiesMode", "2"},
          {"nameProcessingMode", "2"},
          {"assemblyPathSearchStrategy.searchPaths", ""},
          {"assemblyPathSearchStrategy.preference", "3"},
          {"edgeAttributesMode", "-1"},
          {"persistentNameProcessingMode", "255"}}},
        {"QOBOstImportOptionsCreo",
         writing<QOBOstImportOptionsCreo>([](auto& o) {
             o.SetFileVersionSupportMode(as<QOBOstFileVersionSupportModeType>(2));
             o.SetTranslateHiddenEntitiesMode(as<QOBOstTranslateHiddenEntitiesModeType>(1));
             o.SetTranslateSuppressedEntitiesMode(as<QOBOstTranslateSuppressedEntitiesModeType>(2));
             o.SetTranslateConstructionGeometriesMode(as<QOBOstTranslateConstructionGeometriesModeType>(2));
             o.SetVisuPMIProcessingMode(as<QOBOstVisuPMIProcessingMode>(1));
             o.SetAlternatePSSearchPaths(L"/alt;/in");
             o.SetImportConfiguration(L"Inst");
             o.SetPersistentNameProcessingMode(6);
         }),
         {{"fileVersionSupportMode", "2"},
          {"translateHiddenEntitiesMode", "1"},
          {"translateSuppressedEntitiesMode", "2"},
          {"translateConstructionGeometriesMode", "2"},
          {"visuPMIProcessingMode", "1"},
          {"alternatePSSearchPaths", "/alt;/in"},
          {"importConfiguration", "Inst"},
          {"persistentNameProcessingMode", "6"}}},
        {"QOBOstImportOptionsNXDirect", writing<QOBOstImportOptionsNXDirect>(nxRow<QOBOstImportOptionsNXDirect>),
         kNxValues},
        {"QOBOstImportOptionsNX", writing<QOBOstImportOptionsNX>(nxRow<QOBOstImportOptionsNX>), kNxValues},
        {"QOBOstImportOptionsSolidEdgeDirect",
         writing<QOBOstImportOptionsSolidEdgeDirect>(solidEdgeRow<QOBOstImportOptionsSolidEdgeDirect>),
         kSolidEdgeValues},
        {"QOBOstImportOptionsSolidEdge",
         writing<QOBOstImportOptionsSolidEdge>(solidEdgeRow<QOBOstImportOptionsSolidEdge>), kSolidEdgeValues},
        {"QOBOstImportOptionsIges",
         writing<QOBOstImportOptionsIges>([](auto& o) {
             EXPECT_TRUE(o.SetImportEntities(as<QOBOstOptionImportEntities>(2)));
             o.SetTranslateHiddenEntitiesMode(as<QOBOstTranslateHiddenEntitiesModeType>(2));
             o.SetCopiousDataMode(as<QOBOstCopiousDataModeType>(3));
             o.SetTrimCurvePreferenceMode(as<QOBOstTrimCurveImportPreferenceModeType>(4));
         }),
         {{"importEntities", "2"},
          {"translateHiddenEntitiesMode", "2"},
          {"copiousDataMode", "3"},
          {"trimCurvePreferenceMode", "4"}}},
        {"QOBOstImportOptionsInventor",
         writing<QOBOstImportOptionsInventor>([](auto& o) {
             o.SetTranslateHiddenEntitiesMode(as<QOBOstTranslateHiddenEntitiesModeType>(2));
             o.SetTranslateSuppressedEntitiesMode(as<QOBOstTranslateSuppressedEntitiesModeType>(1));
             o.SetActiveStateProcessingMode(as<QOBOstActiveStateProcessingModeType>(2));
             o.SetAssemblyPathSearchStrategy(L"/lib;/in", as<QOBOstAssemblyPathPrefType>(1));
             o.SetPersistentNameProcessingMode(17);
         }),
         {{"translateHiddenEntitiesMode", "2"},
          {"translateSuppressedEntitiesMode", "1"},
          {"activeStateProcessingMode", "2"},
          {"assemblyPathSearchStrategy.searchPaths", "/lib;/in"},
          {"assemblyPathSearchStrategy.preference", "1"},
          {"persistentNameProcessingMode", "17"}}},
        {"QOBOstImportOptionsJTDirect", writing<QOBOstImportOptionsJTDirect>(jtRow<QOBOstImportOptionsJTDirect>),
         kJtValues},
        {"QOBOstImportOptionsJT", writing<QOBOstImportOptionsJT>(jtRow<QOBOstImportOptionsJT>), kJtValues},
        {"QOBOstImportOptionsParasolid",
         writing<QOBOstImportOptionsParasolid>(
             [](auto& o) { o.SetTranslateHiddenEntitiesMode(as<QOBOstTranslateHiddenEntitiesModeType>(2)); }),
         {{"translateHiddenEntitiesMode", "2"}}},
        {"QOBOstImportOptionsGriveltDirect",
         writing<QOBOstImportOptionsGriveltDirect>(griveltRow<QOBOstImportOptionsGriveltDirect>), kGriveltValues},
        {"QOBOstImportOptionsGrivelt", writing<QOBOstImportOptionsGrivelt>(griveltRow<QOBOstImportOptionsGrivelt>),
         kGriveltValues},
        {"QOBOstImportOptionsStep",
         writing<QOBOstImportOptionsStep>(
             [](auto& o) { o.SetVisuPMIProcessingMode(as<QOBOstVisuPMIProcessingMode>(2)); }),
         {{"visuPMIProcessingMode", "2"}}},
        {"QOBOstImportOptionsXQRM",
         writing<QOBOstImportOptionsXQRM>(
             [](auto& o) { o.SetVisuPMIProcessingMode(as<QOBOstVisuPMIProcessingMode>(1)); }),
         {{"visuPMIProcessingMode", "1"}}},
    };
}

class FormatImportOptions : public Journal {};

TEST_F(FormatImportOptions, AWriteJournalsTheClassAndItsSettersInCallOrder) {
    for (const SetterCase& options : setterCases()) {
        SCOPED_TRACE(options.className);
        fs::remove(m_journal);
        QOBOstPolicy policy;
        options.writeRow(policy);
        const std::vector<rapidjson::Document> lines = journalLines(m_journal);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(field(lines[0], "kind"), "option");
        EXPECT_EQ(field(lines[0], "class"), options.className);
        EXPECT_EQ(inOrder(lines[0]["values"]), options.journaled);
        EXPECT_TRUE(policy.HasOptions(options.className));
    }
}

// The importers fill an object from the policy before their row: what the policy kept comes
// back through the getters and the journal, and calling the row again changes neither order
// nor values.
TEST_F(FormatImportOptions, APolicyReadBringsBackWhatWasWrittenAndTheRowAgainJournalsTheSame) {
    for (const SetterCase& options : setterCases()) {
        SCOPED_TRACE(options.className);
        QOBOstPolicy policy;
        options.writeRow(policy);
        fs::remove(m_journal);
        options.writeRow(policy);
        const std::vector<rapidjson::Document> lines = journalLines(m_journal);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(inOrder(lines[0]["values"]), options.journaled);
    }
    QOBOstPolicy policy;
    QOBOstImportOptionsGrivelt grivelt = policy.GetOptions<QOBOstImportOptionsGrivelt>();
    griveltRow(grivelt);
    policy.SetOptions(grivelt);
    const QOBOstImportOptionsGrivelt back = policy.GetOptions<QOBOstImportOptionsGrivelt>();
    EXPECT_EQ(back.GetFileVersionSupportMode(), as<QOBOstFileVersionSupportModeType>(2));
    EXPECT_EQ(back.GetTranslateHiddenEntitiesMode(), as<QOBOstTranslateHiddenEntitiesModeType>(0));
    EXPECT_EQ(back.GetImportProductStructureMode(), as<QOBOstImportProductStructureMode>(3));
    EXPECT_EQ(narrow(back.GetAssemblyPathSearchPaths()), "/in");
    EXPECT_EQ(back.GetAssemblyPathPreference(), as<QOBOstAssemblyPathPrefType>(1));
    EXPECT_EQ(narrow(back.GetImportConfiguration()), "\u00c9t\u00e9");
    EXPECT_EQ(back.GetPersistentNameProcessingMode(), 0xFFFF);
    // The Direct class of the pair is a class of its own in the policy.
    EXPECT_FALSE(policy.HasOptions(QOBOstImportOptionsGriveltDirect::kClassName));
    EXPECT_TRUE(policy.GetOptions<QOBOstImportOptionsGriveltDirect>().JournalValues().empty());
}

// A value set again keeps its place in the journal and shows its latest value; only what was
// set is listed, however the calls interleave.
TEST_F(FormatImportOptions, ASetterCalledAgainKeepsItsPlaceWithItsLatestValue) {
    QOBOstPolicy policy;
    QOBOstImportOptionsInventor inventor;
    inventor.SetPersistentNameProcessingMode(1);
    inventor.SetTranslateHiddenEntitiesMode(as<QOBOstTranslateHiddenEntitiesModeType>(2));
    inventor.SetPersistentNameProcessingMode(4);
    policy.SetOptions(inventor);
    EXPECT_EQ(inOrder(inventor.JournalValues()),
              (Values{{"persistentNameProcessingMode", "4"}, {"translateHiddenEntitiesMode", "2"}}));
    QOBOstImportOptionsInventor copy = inventor;
    copy.SetAssemblyPathSearchStrategy(L"/x", as<QOBOstAssemblyPathPrefType>(2));
    EXPECT_EQ(inOrder(copy.JournalValues()), (Values{{"persistentNameProcessingMode", "4"},
                                                     {"translateHiddenEntitiesMode", "2"},
                                                     {"assemblyPathSearchStrategy.searchPaths", "/x"},
                                                     {"assemblyPathSearchStrategy.preference", "2"}}));
    EXPECT_EQ(inventor.JournalValues().size(), 2u);  // the copy's calls are its own
}

// Nothing written: the getters answer the engine's defaults (every enum mode its first value,
// texts empty, the persistent-name word 0) and a fresh object journals no value.
TEST(FormatImportOptionsDefaults, AFreshObjectAnswersTheEngineDefaultsAndJournalsNothing) {
    const QOBOstPolicy policy;
    const auto velkor = policy.GetOptions<QOBOstImportOptionsVelkorV5>();
    EXPECT_TRUE(velkor.JournalValues().empty());
    EXPECT_EQ(velkor.GetTranslateHiddenEntitiesMode(), QOBOstTranslateHiddenEntitiesModeType::First);
    EXPECT_EQ(velkor.GetTranslateSuppressedEntitiesMode(), QOBOstTranslateSuppressedEntitiesModeType::First);
    EXPECT_EQ(velkor.GetAssemblyPathPreference(), QOBOstAssemblyPathPrefType::First);
    EXPECT_TRUE(velkor.GetAssemblyPathSearchPaths().IsEmpty());
    EXPECT_EQ(velkor.GetEdgeAttributesMode(), QOBOstEdgeAttributeModeType::First);
    EXPECT_EQ(velkor.GetPersistentNameProcessingMode(), 0);
    EXPECT_EQ(velkor.GetFileVersionSupportMode(), QOBOstFileVersionSupportModeType::First);
    const auto creo = policy.GetOptions<QOBOstImportOptionsCreo>();
    EXPECT_TRUE(creo.GetAlternatePSSearchPaths().IsEmpty());
    EXPECT_TRUE(creo.GetImportConfiguration().IsEmpty());
    EXPECT_TRUE(policy.GetOptions<QOBOstImportOptionsJT>().GetImportVisuLOD().IsEmpty());
    EXPECT_TRUE(policy.GetOptions<QOBOstImportOptionsVelkorV4>().GetImportLayerFilter().IsEmpty());
}

}  // namespace
