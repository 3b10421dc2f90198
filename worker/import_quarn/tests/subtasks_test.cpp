// Results that an interruption keeps from their conversion: none keeps its finalizer, the run
// or its kernel entities waiting.
#include "core/frame/exceptions.h"
#include "import_run_fixture.h"
#include "ostrel/quarn/tesk_part_importer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace zqk::ostrel::quarn {
namespace {

// The engine module, a read two-part structure and a pool that converts inline.
class UnconvertedResults : public ::testing::Test {
protected:
    void SetUp() override {
        importer.importStructure(run.writeFlat(2));
        importer.makePool();
    }
    // A geometry result holding the entities of the structure's first part.
    std::shared_ptr<MechanicalImportResult> partResult() {
        const QOBOstInputPSReference reference = importer.structure().GetUniqueReference(0);
        ENTITY_LIST entities;
        QOBOstPartImportResult engineResult = QOBOstTeskPartImporter().Import(reference.GetDocument(), entities);
        EXPECT_GT(entities.count(), 0);
        return std::make_shared<MechanicalImportResult>(engineResult, entities, reference.GetUniqueID());
    }
    static bool settled(const std::shared_future<void>& future) {
        return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    ImportRun run{Threads::Off};
    TestImporter importer;
};

TEST_F(UnconvertedResults, AWorkItemStoppedByTheInterruptionStillSettlesTheOldestResult) {
    auto finalizer = std::make_shared<Finalizer>(5);
    auto result = partResult();
    finalizer->addDependency(result);
    const std::shared_future<void> conversion =
        finalizer->dependencyFutures[0];  // a copy apart from the one the finalizer waits on
    importer.queueForConversion(result);
    importer.submitFinalizer(finalizer);
    run.task.application.requestStop();

    EXPECT_THROW(importer.process(), mp::InterruptedException);
    EXPECT_TRUE(settled(conversion));
    EXPECT_EQ(importer.queuedEntityLists(), 1u);
    importer.waitForFinalizers();
    EXPECT_TRUE(run.task.parent.all<ExcStageFinished>().empty()) << "an interrupted finalizer sends no end";
}

TEST_F(UnconvertedResults, AResultNeverQueuedIsSettledAndHandsItsEntitiesOver) {
    auto finalizer = std::make_shared<Finalizer>(5);
    auto result = partResult();
    finalizer->addDependency(result);
    run.task.application.requestStop();

    EXPECT_THROW(importer.submitSubTask(result), mp::InterruptedException);
    EXPECT_TRUE(settled(finalizer->dependencyFutures[0]));
    EXPECT_EQ(importer.queuedEntityLists(), 1u);
    EXPECT_EQ(run.log.count("Submitted subtask"), 0u);
}

TEST_F(UnconvertedResults, AConvertedResultHandsItsEntitiesOverExactlyOnce) {
    auto finalizer = std::make_shared<Finalizer>(5);
    auto result = partResult();
    finalizer->addDependency(result);
    importer.submitSubTask(result);

    EXPECT_EQ(run.log.count(5, "Block PMI sent in "), 1u);
    EXPECT_TRUE(settled(finalizer->dependencyFutures[0]));
    EXPECT_EQ(importer.queuedEntityLists(), 1u);
    importer.handOverEntities(*result);  // as a settling that gets there late would
    EXPECT_EQ(importer.queuedEntityLists(), 1u);
    importer.releasePendingEntities();
    EXPECT_EQ(::ostrel::testing::livePartEntities(), 0u);
}

TEST_F(UnconvertedResults, AFinalizerWaitingForAResultNobodySettlesEndsOnTheInterruption) {
    auto finalizer = std::make_shared<Finalizer>(4);
    auto abandoned = std::make_shared<IResult>();
    finalizer->addDependency(abandoned);
    importer.submitFinalizer(finalizer);
    run.task.application.requestStop();

    importer.waitForFinalizers();  // returns: the finalizer checks between its short waits
    EXPECT_TRUE(run.task.parent.all<ExcStageFinished>().empty());
    EXPECT_GE(run.log.count(2, "Application interrupted"), 1u);
}

TEST_F(UnconvertedResults, AnAbandonedPromiseIsLoggedAndTheStageStillEnds) {
    auto finalizer = std::make_shared<Finalizer>(3);
    finalizer->addDependency(std::make_shared<IResult>());
    finalizer->dependencies.clear();  // the only holder lets go: the promise is broken
    importer.submitFinalizer(finalizer);
    importer.waitForFinalizers();

    EXPECT_EQ(run.log.count(2, "std::shared_future<void> threw an exception: "), 1u);
    const auto ends = run.task.parent.all<ExcStageFinished>();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]->stage(), 3);
}

}  // namespace
}  // namespace zqk::ostrel::quarn
