/*
 * Converts import results on the thread pool. submitSubTask queues a result and enqueues one work
 * item; that item, process(), takes the oldest result, dispatches it and settles it. Settling
 * hands over entities nobody has claimed yet and then fulfils the result's promise, so a waiter is
 * released even when the conversion fails. Finalizers run apart from the pool, on async threads of
 * their own.
 */
#include "core/frame/encoding.h"
#include "core/frame/exceptions.h"
#include "core/spine/handler.h"
#include "core/spine/thread_pool.h"
#include "import_quarn/importer.h"
#include "import_quarn/step_prologue.h"
#include "ostrel/quarn/tesk_error.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/log_line.h"

#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <utility>

namespace zqk::ostrel::quarn {

void IImporter::submitSubTask(const std::shared_ptr<IResult>& result) {
    ZQK_TRACE(kImporterTraceSource);
    try {
        checkInterruption();
    } catch (...) {
        // Never queued, so no work item will settle it.
        settle(*result);
        throw;
    }
    {
        // The result must be in the queue before its work item is enqueued, or a quick worker
        // would find the queue empty.
        std::lock_guard lock(subtasksMutex);
        subtasks.push(result);
    }
    threadPool->enqueueWork([this] { process(); });
    LogLine(5) << "Submitted subtask, data id: " << result->dataId();
}

void IImporter::submitFinalizer(std::shared_ptr<Finalizer> finalizer) {
    ZQK_TRACE(kImporterTraceSource);
    if (!finalizer) {
        LogLine(2) << "Attempt to submit null finalizer";
        return;
    }
    finalizerFutures.push_back(std::async(std::launch::async, [finalizer] { finalizer->finalize(); }).share());
}

void IImporter::process() {
    ZQK_TRACE(kImporterTraceSource);
    try {
        checkInterruption();
    } catch (...) {
        // The result this work item stands for still ends its wait, converted or not.
        if (const std::shared_ptr<IResult> result = takeOldestSubtask()) settle(*result);
        throw;
    }
    const std::shared_ptr<IResult> result = takeOldestSubtask();
    if (!result) {
        LogLine(2) << "Invalid subtask object";
        return;
    }
    try {
        dispatchResult(result);
    } catch (const QOBOstTeskError& error) {
        reportEngineError(L"Result conversion failed", error);
    } catch (const mp::InterruptedException&) {
        LogLine(4) << "Import subtask was interrupted.";
    } catch (const std::exception& error) {
        LogLine(2) << "Exception was caught: " << error.what();
        // A message that cannot reach the parent must not keep the stage from ending.
        try {
            Handler::sendObject(std::make_shared<ExcMessage>(mp::utf8ToWide(error.what())));
        } catch (...) {
            LogLine(2) << "The conversion's failure could not be sent to the parent.";
        }
    } catch (...) {
        LogLine(2) << "Unknown exception was caught!";
    }
    settle(*result);
}

void IImporter::waitForFinalizers() {
    ZQK_TRACE(kImporterTraceSource);
    // wait() does not rethrow, so one finalizer's exception does not cut short the waiting for the
    // others.
    for (const std::shared_future<void>& future : finalizerFutures) future.wait();
    finalizerFutures.clear();
    if (threadPool) threadPool->wait();
}

void IImporter::handOverEntities(MechanicalImportResult& result) {
    // A refused claim means the conversion already took on the release; queuing here too would put
    // the same entities in the list twice.
    if (!result.claimEntitiesForRelease()) return;
    queueEntityList(result.entities);
    if (result.dropped.count() > 0) queueEntityList(result.dropped);
}

void IImporter::queueEntityList(const ENTITY_LIST& entities) {
    std::lock_guard lock(pendingEntityListsMutex);
    pendingEntityLists.push(entities);
}

std::shared_ptr<IResult> IImporter::takeOldestSubtask() {
    std::lock_guard lock(subtasksMutex);
    if (subtasks.empty()) return nullptr;
    std::shared_ptr<IResult> result = std::move(subtasks.front());
    subtasks.pop();
    return result;
}

void IImporter::settle(IResult& result) {
    if (auto* mechanical = dynamic_cast<MechanicalImportResult*>(&result)) handOverEntities(*mechanical);
    // Fulfilled last, so a waiter finds the entities already queued. A promise takes its value
    // once: settling a result twice would throw std::future_error.
    result.promise.set_value();
}

}  // namespace zqk::ostrel::quarn
