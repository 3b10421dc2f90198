// An interruption by the parent in the middle of an import: the run ends with the worker's
// interruption, nothing waits for ever, and what the engine made is gone.
#include "core/frame/exceptions.h"
#include "import_run_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zqk::ostrel::quarn {
namespace {

using ::testing::Contains;
using ::testing::Not;
using ::testing::StartsWith;
namespace model = ::ostrel::model;

// A null pointer throws nothing and falls through to false, so a run that ended without a failure
// does not pass as interrupted. The catch-all turns other exception types into false as well,
// which lets the caller's EXPECT_TRUE print the failure text instead of the test dying on an
// exception.
bool isInterruption(const std::exception_ptr& failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const mp::InterruptedException&) {
        return true;
    } catch (...) {
    }
    return false;
}

// A long delay the interruption cuts short: the engine asks the callback every 10 ms.
model::ScriptCall delayed(const std::string& call, std::optional<std::uint32_t> reference) {
    model::ScriptCall entry;
    entry.call = call;
    entry.reference = reference;
    // At one callback query per 10 ms this leaves room for about 6000 queries, so the stop arrives
    // well inside the call.
    entry.delayMs = 60000;
    return entry;
}

class Interruption : public ::testing::TestWithParam<Threads> {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp before the emplace, and GoogleTest then does not run the
        // body, so the tests can dereference run unchecked. hardware_concurrency may return 0 when
        // the count is unknown, which skips too.
        if (GetParam() == Threads::On && std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "no kernel pool";
        run.emplace(GetParam());
    }
    std::optional<ImportRun> run;
};

TEST_P(Interruption, DuringAPartImportOfStageFiveEndsTheRunWithoutItsEnd) {
    const auto file = run->writeFlat(4, [](model::Model& m) {
        m.script.emplace().calls.push_back(
            delayed("QOBOstTeskPartImporter::ImportWithPolicy", m.structure.roots[2].target));
    });
    const auto failure = run->importStoppedAt("QOBOstTeskPartImporter::ImportWithPolicy", 3, file, {});

    EXPECT_TRUE(isInterruption(failure)) << ImportRun::failureText(failure);
    const Received& received = run->received();
    // Only the absence of stage 5 is required; the check leaves open which earlier stages ended.
    EXPECT_THAT(received.stageEnds, Not(Contains(5)));
    EXPECT_THAT(received.messages, Contains(StartsWith(L"Part geometry importer threw an error\nError id: 2005")));
    // The worker threads' closing line is still expected once after the abort, while the line for
    // a finished run must be absent.
    EXPECT_EQ(run->log.count(5, "Worker threads finished their work in "), 1u);
    EXPECT_EQ(run->log.count("Ostrel finished in "), 0u);
    EXPECT_EQ(::ostrel::testing::livePartEntities(), 0u) << "the converted parts' entities were released";

    // The engine is stopped before the journal is read, since the live counts checked below come
    // from its "end" line.
    run->stopEngine();
    std::vector<JournalLine> ends;
    for (const JournalLine& line : run->journal().lines())
        if (line.kind == "end") ends.push_back(line);
    // This has to be an ASSERT, because the loop below reads ends[0].
    ASSERT_EQ(ends.size(), 1u);
    for (const auto& [what, count] : ends[0].live) EXPECT_EQ(count, 0u) << what << " still live";
}

TEST_P(Interruption, DuringStageOnesEngineCallReportsTheAbortAndEndsStageOne) {
    for (const int representation : {1, 2}) {
        SCOPED_TRACE("representation " + std::to_string(representation));
        ::ostrel::testing::reset();
        // Both passes share one run and its task, so the stop requested for representation 1 must
        // be cleared before representation 2 starts.
        run->task.application.clearStop();
        const auto file = run->writeFlat(2, [](model::Model& m) {
            m.script.emplace().calls.push_back(delayed("QOBOstProductStructureImporter::ImportWithPolicy", {}));
        });
        FormatChoice choice;
        choice.representation = representation;
        const auto failure = run->importStoppedAt("QOBOstProductStructureImporter::ImportWithPolicy", 1, file, choice);

        EXPECT_TRUE(isInterruption(failure)) << ImportRun::failureText(failure);
        const Received& received = run->received();
        // Exactly one message means the abort is reported once, and the ASSERT guards the access
        // to messages[0].
        ASSERT_EQ(received.messages.size(), 1u);
        EXPECT_THAT(received.messages[0], StartsWith(L"Product structure importer threw an error\nError id: 2005"));
        // Representation 2 submits the empty stage 3 at once; its finalizer has nothing to check.
        EXPECT_EQ(received.stageEnds, (representation == 2 ? std::vector<int>{1, 3} : std::vector<int>{1}));
        EXPECT_TRUE(received.structures.empty());
    }
}

TEST_P(Interruption, WhileTheSpoolerIsNotReadyStopsAtTheNextWait) {
    const auto file = run->writeFlat(1, [](model::Model& m) {
        m.script.emplace().spooler.waits.push_back({m.structure.roots[0].target, 1000000});
    });
    FormatChoice choice;
    choice.multiProcess = true;
    const auto failure = run->importStoppedAt("QOBOstMultiProcessSpoolerEx::WaitForNextAvailableReference", 1, file,
                                              choice);

    EXPECT_TRUE(isInterruption(failure)) << ImportRun::failureText(failure);
    // The stop comes during the spooler wait, so no part may have reached Import.
    EXPECT_EQ(::ostrel::testing::callCount("QOBOstTeskPartImporter::Import"), 0u);
    EXPECT_THAT(run->received().stageEnds, Not(Contains(5)));
}

// Each test runs once per thread mode; where the On variant is skipped, Off still covers the
// interruption.
INSTANTIATE_TEST_SUITE_P(Threads, Interruption, ::testing::Values(Threads::Off, Threads::On), threadsName);

}  // namespace
}  // namespace zqk::ostrel::quarn
