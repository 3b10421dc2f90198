// The importer base: the step prologue, the progress callback the engine calls, the release
// of kernel entity lists and the engine-error report.
#include "core/frame/exceptions.h"
#include "core/frame/testing/test_folder.h"
#include "core/spine/engine_module.h"
#include "core/spine/testing/in_process_parent.h"
#include "import_quarn/step_prologue.h"
#include "mz_voy/testing/log_capture.h"
#include "ostrel/model/generator.h"
#include "ostrel/quarn/tesk_error.h"
#include "ostrel/quarn/tesk_part_importer.h"
#include "ostrel/test_hooks.h"
#include "import_quarn/testing/test_importer.h"
#include "model_files.h"
#include "zqk_api/exc/control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zqk::ostrel::quarn {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::TestImporter;

// Built during static initialisation, as the registration objects build their prototypes.
TestImporter prototype;

TEST(ImporterConstruction, WorksDuringStaticInitialisation) {
    EXPECT_TRUE(prototype.structure().IsEmpty());
    EXPECT_EQ(prototype.message(), std::nullopt);
    EXPECT_NE(std::dynamic_pointer_cast<TestImporter>(prototype.create()), nullptr);
}

// ---- step prologue -------------------------------------------------------------------------

TEST(StepPrologue, PassesRaisesOnStopAndWithoutApplication) {
    mz_voy::testing::LogCapture log;
    try {
        checkInterruption();
        ADD_FAILURE() << "no application runs";
    } catch (const mp::SharedMemoryException& error) {
        EXPECT_STREQ(error.what(), "IHandler was not initialized correctly");
    }

    mp::testing::InProcessApplication application;
    EXPECT_NO_THROW(checkInterruption());
    EXPECT_EQ(log.count(2, "Application interrupted"), 0u);

    application.requestStop();
    EXPECT_THROW(checkInterruption(), mp::InterruptedException);
    EXPECT_EQ(log.count(2, "Application interrupted"), 1u);
}

TEST(StepPrologue, TraceLineNamesSourceLineAndSignature) {
    mz_voy::testing::LogCapture log;
    zqk::testing::InProcessTask task;
    {
        TestImporter importer;
        importer.convertStructure(modelFile("no_roots.vlkproduct"));
    }
    EXPECT_EQ(log.count(6, "zqk_ost_import_quarn_base("), 2u) << log.text();
    EXPECT_THAT(log.text(), ::testing::ContainsRegex(
                                R"(zqk_ost_import_quarn_base\([0-9]+\): void )"
                                R"(zqk::ostrel::quarn::IImporter::process\(std::unique_ptr<QOBOstPSImportResult)"));
    EXPECT_THAT(log.text(), ::testing::ContainsRegex(R"(zqk_ost_import_quarn_base\([0-9]+\): )"
                                                     R"(.*zqk::ostrel::quarn::IImporter::~IImporter\(\))"));
}

// ---- progress callback ---------------------------------------------------------------------

struct CallbackCase {
    const char* name;
    bool stop;
    bool stageFunction;
    bool abort;
};

class ProgressCallback : public ::testing::TestWithParam<CallbackCase> {
protected:
    void TearDown() override { IImporter::progressFunction = nullptr; }
};

TEST_P(ProgressCallback, FeedsTheStageAndAnswersAbortOnlyOnStop) {
    const CallbackCase& row = GetParam();
    mz_voy::testing::LogCapture log;
    mp::testing::InProcessApplication application;
    if (row.stop) application.requestStop();
    std::vector<double> seen;
    if (row.stageFunction) IImporter::progressFunction = [&](double fraction) { seen.push_back(fraction); };

    bool abort = !row.abort;
    EXPECT_NO_THROW(IImporter::engineProgressCallback(0.25, abort));
    EXPECT_EQ(abort, row.abort);
    EXPECT_EQ(seen, row.stageFunction ? std::vector<double>{0.25} : std::vector<double>{});
    EXPECT_EQ(log.count(2, "Application interrupted"), row.stop ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressCallback,
                         ::testing::Values(CallbackCase{"running", false, true, false},
                                           CallbackCase{"runningWithoutStage", false, false, false},
                                           CallbackCase{"stopped", true, true, true},
                                           CallbackCase{"stoppedWithoutStage", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing may unwind through the engine's plain-function callback: any failure asks it to stop.
struct FailureCase {
    const char* name;
    bool application;
    std::function<void(double)> stage;
    const char* logged;
};

class ProgressCallbackFailure : public ::testing::TestWithParam<FailureCase> {
protected:
    void TearDown() override { IImporter::progressFunction = nullptr; }
};

TEST_P(ProgressCallbackFailure, AnswersAbortWithALevelTwoLine) {
    const FailureCase& row = GetParam();
    mz_voy::testing::LogCapture log;
    std::optional<mp::testing::InProcessApplication> application;
    if (row.application) application.emplace();
    IImporter::progressFunction = row.stage;

    bool abort = false;
    EXPECT_NO_THROW(IImporter::engineProgressCallback(0.5, abort));
    EXPECT_TRUE(abort);
    EXPECT_EQ(log.count(2, row.logged), 1u) << log.text();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressCallbackFailure,
    ::testing::Values(
        FailureCase{"noApplication", false, nullptr, "IHandler was not initialized correctly"},
        FailureCase{"failedAllocation", true, [](double) { throw std::bad_alloc(); }, "std::bad_alloc"},
        FailureCase{"stageRaises", true, [](double) { throw std::runtime_error("queue gone"); }, "queue gone"},
        FailureCase{"stageRaisesNoStandardException", true, [](double) { throw 7; }, "unknown exception"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- engine-error report -------------------------------------------------------------------

TEST(EngineErrorReport, SendsContextLineFeedAndTheEngineText) {
    mz_voy::testing::LogCapture log;
    zqk::testing::InProcessTask task;
    IImporter::reportEngineError(L"Part geometry importer threw an error",
                                 QOBOstTeskError(2001, L"Reading the document", L"", L"wheel.vlkpart"));

    const auto messages = task.parent.all<ExcMessage>();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0]->message(), StartsWith(L"Part geometry importer threw an error\nError id: "));
    EXPECT_EQ(messages[0]->message(),
              L"Part geometry importer threw an error\n" +
                  getEngineErrorText(QOBOstTeskError(2001, L"Reading the document", L"", L"wheel.vlkpart")));
    EXPECT_EQ(log.count(2, "Part geometry importer threw an error"), 1u);
}

TEST(EngineErrorReport, WithoutApplicationOnlyLogs) {
    mz_voy::testing::LogCapture log;
    EXPECT_NO_THROW(IImporter::reportEngineError(L"Result conversion failed", QOBOstTeskError(1)));
    EXPECT_EQ(log.count(2, "Result conversion failed"), 1u);
}

// ---- kernel entity lists -------------------------------------------------------------------

// The engine module running (modeller and engine) and a generated assembly whose parts are
// restored into entity lists as the part import does.
class EntityRelease : public ::testing::Test {
protected:
    void SetUp() override {
        ::ostrel::testing::reset();
        ::ostrel::model::GeneratorOptions options;
        options.parts = 3;
        options.depth = 2;
        options.sharedUses = 0;
        options.meshFaces = 0;
        const auto set = ::ostrel::model::generateSet(options);
        m_file = ::ostrel::model::writeSet(set, mp::testing::testFolder("import_quarn")).front();
        m_structure = importer.importStructure(m_file);
    }

    // One list per part, in the order of the structure's unique references.
    std::vector<ENTITY_LIST> restoreParts() {
        std::vector<ENTITY_LIST> lists;
        const auto& structure = importer.structure();
        for (std::size_t i = 0; i < structure.GetUniqueReferencesCount(); ++i) {
            const QOBOstInputPSReference reference = structure.GetUniqueReference(i);
            if (!reference.IsPart()) continue;
            ENTITY_LIST entities;
            QOBOstTeskPartImporter().Import(reference.GetDocument(), entities);
            EXPECT_GT(entities.count(), 0);
            lists.push_back(entities);
        }
        return lists;
    }

    QobOstQuarn module{false};
    zqk::testing::InProcessTask task;
    TestImporter importer;
    std::filesystem::path m_file;
    std::unique_ptr<QOBOstPSImportResult> m_structure;
};

TEST_F(EntityRelease, EmptyQueueReturnsAtOnce) {
    importer.releasePendingEntities();
    EXPECT_EQ(::ostrel::testing::callCount("QOBOstTeskSystem::ReleasePartEntities"), 0u);
}

TEST_F(EntityRelease, ReleasesEveryQueuedListOldestFirst) {
    const auto lists = restoreParts();
    ASSERT_EQ(lists.size(), 3u);
    for (const auto& entities : lists) importer.queueEntities(entities);
    ASSERT_GT(::ostrel::testing::livePartEntities(), 0u);

    importer.releasePendingEntities();
    EXPECT_EQ(importer.queuedEntityLists(), 0u);
    EXPECT_EQ(::ostrel::testing::livePartEntities(), 0u);
    EXPECT_EQ(::ostrel::testing::callCount("QOBOstTeskSystem::ReleasePartEntities"), 3u);
}

TEST_F(EntityRelease, BaseFilterKeepsTheListAsItIs) {
    const auto lists = restoreParts();
    ASSERT_FALSE(lists.empty());
    const ENTITY_LIST filtered = importer.filterPartEntities(lists[0]);
    EXPECT_EQ(std::vector<ENTITY*>(filtered.begin(), filtered.end()),
              std::vector<ENTITY*>(lists[0].begin(), lists[0].end()));
    for (const auto& entities : lists) importer.queueEntities(entities);
}

TEST_F(EntityRelease, DestroyingTheImporterReleasesWhatIsQueued) {
    std::optional<TestImporter> owner;
    owner.emplace();
    {
        const auto lists = restoreParts();
        for (const auto& entities : lists) owner->queueEntities(entities);
    }
    ASSERT_GT(::ostrel::testing::livePartEntities(), 0u);
    owner.reset();
    EXPECT_EQ(::ostrel::testing::livePartEntities(), 0u);
}

}  // namespace
}  // namespace zqk::ostrel::quarn
