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

#include <cstdlib>
#include <new>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace zqk::ostrel::quarn {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;
using testing::TestImporter;

// Built during static initialisation, as the registration objects build their prototypes.
TestImporter prototype;

TEST(ImporterConstruction, WorksDuringStaticInitialisation) {
    // A new importer holds an empty structure and no message; these checks show that construction
    // before main() left the same state.
    EXPECT_TRUE(prototype.structure().IsEmpty());
    EXPECT_EQ(prototype.message(), std::nullopt);
    // create() answers through a base pointer, so the cast proves that the copy made from the
    // prototype has the derived type.
    EXPECT_NE(std::dynamic_pointer_cast<TestImporter>(prototype.create()), nullptr);
}

// ---- step prologue -------------------------------------------------------------------------

TEST(StepPrologue, PassesRaisesOnStopAndWithoutApplication) {
    mz_voy::testing::LogCapture log;
    try {
        // Called before an application exists, so returning normally is the error. An exception of
        // another type is not caught below and fails the test as well.
        checkInterruption();
        ADD_FAILURE() << "no application runs";
    } catch (const mp::SharedMemoryException& error) {
        EXPECT_STREQ(error.what(), "IHandler was not initialized correctly");
    }

    // From here an application is registered until the test ends, so the first check must be the
    // one made without it.
    mp::testing::InProcessApplication application;
    EXPECT_NO_THROW(checkInterruption());
    EXPECT_EQ(log.count(2, "Application interrupted"), 0u);

    application.requestStop();
    EXPECT_THROW(checkInterruption(), mp::InterruptedException);
    // The count was 0 after the passing check, so this one line comes from the call that raised.
    EXPECT_EQ(log.count(2, "Application interrupted"), 1u);
}

TEST(StepPrologue, TraceLineNamesSourceLineAndSignature) {
    mz_voy::testing::LogCapture log;
    zqk::testing::InProcessTask task;
    {
        // The inner scope destroys the importer before the log is read; its destructor writes the
        // second of the two expected trace lines, after the one from process().
        TestImporter importer;
        importer.convertStructure(modelFile("no_roots.vlkproduct"));
    }
    EXPECT_EQ(log.count(6, "zqk_ost_import_quarn_base("), 2u) << log.text();
    // The source line is matched as any number, so edits that move the code don't break the test.
    // The pattern stops inside the parameter list because the rest of the signature is spelled
    // differently by different compilers.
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
    // Whether a stage function is installed. The engine may report progress while none is, and the
    // callback must cope with that.
    bool stageFunction;
    bool abort;
};

class ProgressCallback : public ::testing::TestWithParam<CallbackCase> {
protected:
    // progressFunction is static and outlives the test, while the function stored in it refers to
    // a local vector. TearDown runs even after a failed assertion, so no later test can call into
    // a dead frame.
    void TearDown() override { IImporter::progressFunction = nullptr; }
};

TEST_P(ProgressCallback, FeedsTheStageAndAnswersAbortOnlyOnStop) {
    const CallbackCase& row = GetParam();
    mz_voy::testing::LogCapture log;
    mp::testing::InProcessApplication application;
    if (row.stop) application.requestStop();
    std::vector<double> seen;
    if (row.stageFunction) IImporter::progressFunction = [&](double fraction) { seen.push_back(fraction); };

    // Starts as the opposite of the expected answer, so the check fails if the callback leaves the
    // flag untouched.
    bool abort = !row.abort;
    EXPECT_NO_THROW(IImporter::engineProgressCallback(0.25, abort));
    EXPECT_EQ(abort, row.abort);
    // The stage function gets the fraction even when a stop was requested: the "stopped" row
    // expects both 0.25 and an abort.
    EXPECT_EQ(seen, row.stageFunction ? std::vector<double>{0.25} : std::vector<double>{});
    EXPECT_EQ(log.count(2, "Application interrupted"), row.stop ? 1u : 0u);
}

// The four rows cover each pairing of stop and stage function. The expected abort follows the stop
// flag alone.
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
    // An empty function installs nothing, so that in its row the missing application is the only
    // possible cause of failure.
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
    // Optional, so that a row can run without any application; the interruption check inside the
    // callback then fails by itself.
    std::optional<mp::testing::InProcessApplication> application;
    if (row.application) application.emplace();
    IImporter::progressFunction = row.stage;

    // Starts as false, so the true below can only have been written by the callback while it
    // handled the failure.
    bool abort = false;
    EXPECT_NO_THROW(IImporter::engineProgressCallback(0.5, abort));
    EXPECT_TRUE(abort);
    EXPECT_EQ(log.count(2, row.logged), 1u) << log.text();
}

// The rows run from a missing application over two standard exceptions to a thrown int. The int
// has no what(), so it needs a catch-all and a fixed text.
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
    // Stops the test before messages[0] is read from an empty list, and shows that one error gives
    // one message.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0]->message(), StartsWith(L"Part geometry importer threw an error\nError id: "));
    EXPECT_EQ(messages[0]->message(),
              L"Part geometry importer threw an error\n" +
                  getEngineErrorText(QOBOstTeskError(2001, L"Reading the document", L"", L"wheel.vlkpart")));
    EXPECT_EQ(log.count(2, "Part geometry importer threw an error"), 1u);
}

TEST(EngineErrorReport, WithoutApplicationOnlyLogs) {
    mz_voy::testing::LogCapture log;
    // No task or application is made here, so the message cannot be sent. Error reports run inside
    // catch blocks, where a second exception would hide the first, so the failed send must stay
    // inside.
    EXPECT_NO_THROW(IImporter::reportEngineError(L"Result conversion failed", QOBOstTeskError(1)));
    EXPECT_EQ(log.count(2, "Result conversion failed"), 1u);
}

// ---- kernel entity lists -------------------------------------------------------------------

// The engine's journal of this test: each release with the size of its list and its thread.
class ReleaseJournal {
public:
    // Points the engine's journal at a file in the given folder through the environment. setenv
    // copies the text, so the variable does not depend on m_path staying alive.
    explicit ReleaseJournal(const std::filesystem::path& folder) : m_path(folder / "journal.jsonl") {
        ::setenv("OSTREL_JOURNAL", m_path.c_str(), 1);
    }
    // Clears the variable so that later tests in the same process don't write to this test's file.
    ~ReleaseJournal() { ::unsetenv("OSTREL_JOURNAL"); }

    struct Release {
        std::size_t listed;
        std::string thread;
        // Compares both members, which lets ElementsAre check size and thread at once.
        bool operator==(const Release&) const = default;
    };
    std::vector<Release> releases() const {
        // The delimiter "re" is needed because the pattern itself contains a closing parenthesis
        // followed by a quote, which would end a plain raw string. Being static, the expression is
        // compiled once.
        static const std::regex release(R"re("kind":"release","listed":([0-9]+),.*"thread":"([^"]*)")re");
        std::vector<Release> found;
        std::istringstream lines(mp::testing::readFile(m_path));
        // The match refers into `line`, so both groups are copied into a Release before the next
        // getline overwrites it. Lines of another kind don't match and are passed over.
        std::smatch match;
        for (std::string line; std::getline(lines, line);)
            if (std::regex_search(line, match, release)) found.push_back({std::stoul(match[1]), match[2]});
        return found;
    }

private:
    std::filesystem::path m_path;
};

// GoogleTest finds this by argument-dependent lookup and prints a readable pair in failure
// messages instead of raw bytes.
void PrintTo(const ReleaseJournal::Release& release, std::ostream* out) {
    *out << release.listed << " on " << release.thread;
}

// The engine module running (modeller and engine), a generated assembly of three parts of
// three bodies each, and what they restore split into lists of one, two and the rest, so
// that the journal tells the lists apart by their sizes.
class EntityRelease : public ::testing::Test {
protected:
    void SetUp() override {
        ::ostrel::testing::reset();
        ::ostrel::model::GeneratorOptions options;
        options.parts = 3;
        options.depth = 2;
        options.sharedUses = 0;
        options.bodies = 3;
        options.meshFaces = 0;
        const auto set = ::ostrel::model::generateSet(options);
        m_folder = mp::testing::testFolder("import_quarn");
        m_structure = importer.importStructure(::ostrel::model::writeSet(set, m_folder).front());
    }

    std::vector<ENTITY_LIST> restoreListsOfOneTwoAndTheRest() {
        ENTITY_LIST restored;
        const auto& structure = importer.structure();
        for (std::size_t i = 0; i < structure.GetUniqueReferencesCount(); ++i) {
            const QOBOstInputPSReference reference = structure.GetUniqueReference(i);
            // Every part's import adds to the same list, so `restored` ends up with the entities
            // of all three parts, and its count can be compared with the engine's live count.
            if (reference.IsPart()) QOBOstTeskPartImporter().Import(reference.GetDocument(), restored);
        }
        m_restored = static_cast<std::size_t>(restored.count());
        // With three or fewer the last list would be empty, and its expected size of m_restored -
        // 3 would be 0 or wrap around.
        EXPECT_GT(m_restored, 3u);
        std::vector<ENTITY_LIST> lists(3);
        // Entity 0 goes to the first list, 1 and 2 to the second and the rest to the third; seven
        // entities would give sizes 1, 2 and 4.
        for (int i = 0; i < restored.count(); ++i) lists[i == 0 ? 0 : i < 3 ? 1 : 2].add(restored[i]);
        return lists;
    }

    // Members are destroyed in reverse order, so the module declared first goes last. The importer
    // releases its queued lists in its destructor and needs the engine still running then.
    QobOstQuarn module{false};
    zqk::testing::InProcessTask task;
    TestImporter importer;
    std::filesystem::path m_folder;
    std::unique_ptr<QOBOstPSImportResult> m_structure;
    // Set by restoreListsOfOneTwoAndTheRest(); it is 0 until that has been called.
    std::size_t m_restored = 0;
};

TEST_F(EntityRelease, EmptyQueueReturnsAtOnce) {
    ReleaseJournal journal(m_folder);
    importer.releasePendingEntities();
    EXPECT_TRUE(journal.releases().empty());
}

TEST_F(EntityRelease, ReleasesEveryQueuedListOldestFirstOnTheCallingMainThread) {
    for (const auto& entities : restoreListsOfOneTwoAndTheRest()) importer.queueEntities(entities);
    // Queueing alone releases nothing: all restored entities are still alive at this point.
    ASSERT_EQ(::ostrel::testing::livePartEntities(), m_restored);

    // Created after the restore and the queueing, so the file holds what releasePendingEntities()
    // does and not the setup before it.
    ReleaseJournal journal(m_folder);
    importer.releasePendingEntities();
    EXPECT_EQ(importer.queuedEntityLists(), 0u);
    EXPECT_EQ(::ostrel::testing::livePartEntities(), 0u);
    // The distinct sizes reveal the order: 1, then 2, then the rest, just as they were queued.
    // "main" shows that the calling thread did the work itself.
    EXPECT_THAT(journal.releases(), ElementsAre(ReleaseJournal::Release{1, "main"}, ReleaseJournal::Release{2, "main"},
                                                ReleaseJournal::Release{m_restored - 3, "main"}));
}

TEST_F(EntityRelease, BaseFilterKeepsTheListAsItIs) {
    const auto lists = restoreListsOfOneTwoAndTheRest();
    const ENTITY_LIST filtered = importer.filterPartEntities(lists[2]);
    // Compares the entity pointers one by one, so a dropped, added or reordered entity fails.
    EXPECT_EQ(std::vector<ENTITY*>(filtered.begin(), filtered.end()),
              std::vector<ENTITY*>(lists[2].begin(), lists[2].end()));
    // The lists are queued after the check so that the fixture's importer releases them when it is
    // destroyed; otherwise their entities would stay alive past this test.
    for (const auto& entities : lists) importer.queueEntities(entities);
}

TEST_F(EntityRelease, DestroyingTheImporterReleasesWhatIsQueued) {
    // Held in an optional so that the test can end this importer with reset() while the module and
    // the task are still running, then look at the result.
    std::optional<TestImporter> owner;
    owner.emplace();
    for (const auto& entities : restoreListsOfOneTwoAndTheRest()) owner->queueEntities(entities);
    ASSERT_EQ(::ostrel::testing::livePartEntities(), m_restored);

    ReleaseJournal journal(m_folder);
    owner.reset();
    EXPECT_EQ(::ostrel::testing::livePartEntities(), 0u);
    // One release for each queued list shows that the destructor works through the queue list by
    // list and doesn't merge them.
    EXPECT_EQ(journal.releases().size(), 3u);
}

}  // namespace
}  // namespace zqk::ostrel::quarn
