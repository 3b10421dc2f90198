#include "format_options_cases.h"
#include "journal_support.h"
#include "ostrel/quarn/format_import_options.h"
#include "ostrel/quarn/policy.h"

namespace {

using namespace quarn_test;

class FormatImportOptions : public Journal {};

// The importers fill an object from the policy before their row: what the policy kept comes
// back through the getters and the journal, and calling the row again changes neither order
// nor values.
TEST_F(FormatImportOptions, APolicyReadBringsBackWhatWasWrittenAndTheRowAgainJournalsTheSame) {
    for (const FormatOptionsCase& options : formatOptionsCases()) {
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
    EXPECT_EQ(back.GetFileVersionSupportMode(), enumOf<QOBOstFileVersionSupportModeType>(2));
    EXPECT_EQ(back.GetTranslateHiddenEntitiesMode(), enumOf<QOBOstTranslateHiddenEntitiesModeType>(0));
    EXPECT_EQ(back.GetImportProductStructureMode(), enumOf<QOBOstImportProductStructureMode>(3));
    EXPECT_EQ(narrow(back.GetAssemblyPathSearchPaths()), "/in");
    EXPECT_EQ(back.GetAssemblyPathPreference(), enumOf<QOBOstAssemblyPathPrefType>(1));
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
    inventor.SetTranslateHiddenEntitiesMode(enumOf<QOBOstTranslateHiddenEntitiesModeType>(2));
    inventor.SetPersistentNameProcessingMode(4);
    policy.SetOptions(inventor);
    EXPECT_EQ(inOrder(inventor.JournalValues()),
              (Values{{"persistentNameProcessingMode", "4"}, {"translateHiddenEntitiesMode", "2"}}));
    QOBOstImportOptionsInventor copy = inventor;
    copy.SetAssemblyPathSearchStrategy(L"/x", enumOf<QOBOstAssemblyPathPrefType>(2));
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
