/*
 * Runs three engine imports for the root assembly: product structure, saved graphics and PMI. A
 * stage reports 0 percent, makes a finalizer, runs its engine call under guardedEngineCall and
 * then submits the finalizer. Inside the guard, callEngine routes engine progress through the
 * static progressFunction, which the stages share, and passes the result to queueStageResult. That
 * ties the result to the finalizer and submits it as a subtask, so the stage itself converts
 * nothing.
 */
#include "core/spine/handler.h"
#include "import_quarn/importer.h"
#include "import_quarn/step_prologue.h"
#include "ostrel/quarn/document.h"
#include "ostrel/quarn/product_structure_data_importer.h"
#include "ostrel/quarn/product_structure_importer.h"
#include "ostrel/quarn/visualization_product_structure_importer.h"
#include "stage_guard.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/log_line.h"

#include <memory>
#include <string>

namespace zqk::ostrel::quarn {
namespace {

// The stage's progress function: the engine's fraction as whole percent of the stage.
std::function<void(double)> percentOf(const std::wstring& text) {
    // The text is captured by value because the function is stored in progressFunction and
    // outlives the argument. The cast truncates: a fraction of 0.456 is reported as 45 of 100.
    return [text](double fraction) { IImporter::progress(static_cast<int>(fraction * 100), 100, text); };
}

// A stage's engine call: its progress function and the callback around it, its last line and
// progress, then its result on the way to conversion.
template <class EngineImporter, class Call, class Queue>
void callEngine(const std::wstring& text, const char* endLine, int endValue, Call&& call, Queue&& queue) {
    EngineImporter importer;
    // Set before the callback is registered and cleared right after the call, so progress text of
    // this stage cannot carry over into the next one. If the call throws, the clearing line is
    // skipped and the stage has to do it.
    IImporter::progressFunction = percentOf(text);
    importer.SetProgressCallBack(&IImporter::engineProgressCallback);
    auto engineResult = call(importer);
    IImporter::progressFunction = nullptr;
    LogLine(4) << endLine;
    IImporter::progress(endValue, 100, L"");
    queue(std::move(engineResult));
}

}  // namespace

// The finalizer and the subtask share ownership of one result object. The dependency is added
// before the subtask is submitted, so the finalizer already knows the result when work on it can
// begin.
template <class Result, class EngineResult>
void IImporter::queueStageResult(EngineResult engineResult, Finalizer& finalizer) {
    auto result = std::make_shared<Result>(std::move(engineResult));
    finalizer.addDependency(result);
    submitSubTask(result);
}

void IImporter::progress(int value, int maximum, const std::wstring& stage) {
    ZQK_TRACE(kImporterTraceSource);
    LogLine(4) << value << "/" << maximum << " " << stage;
    auto report = std::make_shared<ExcProgress>();
    report->setProgress(value);
    report->setProgressMax(maximum);
    report->setStage(stage);
    Handler::sendObject(report);
}

void IImporter::importProductStructure(const ImportOptions& options) {
    ZQK_QUARN_STEP();
    const std::wstring text = L"Importing product structure";
    progress(0, 100, text);
    auto finalizer = std::make_shared<Finalizer>(1);
    guardedEngineCall(
        L"Product structure importer threw an error", "QOBOstProductStructureImporter threw an unknown exception.",
        [&] {
            const QOBOstDocument document{QOBOstWString(options.path())};
            LogLine(4) << "Importing product structure...";
            // 0, not 100, at the end: the structure still has its conversion ahead.
            callEngine<QOBOstProductStructureImporter>(
                text, "Importing product structure finished", 0,
                [&](auto& importer) { return importer.ImportWithPolicy(policy, document, inputProductStructure); },
                [&](auto engineResult) { queueStageResult<PSImportResult>(std::move(engineResult), *finalizer); });
        });
    // Cleared again here because callEngine reaches its own reset only when the engine call
    // returns normally.
    progressFunction = nullptr;
    // Stands outside the guarded lambda, so submitting does not depend on a result having been
    // queued.
    submitFinalizer(finalizer);
}

// Needs no document: the engine gets the policy and inputProductStructure, the same member the
// structure stage passes along with the document.
void IImporter::importRootGraphics() {
    ZQK_QUARN_STEP();
    const std::wstring text = L"Importing preview graphics";
    progress(0, 100, text);
    LogLine(4) << "Importing root assembly visualization...";
    auto finalizer = std::make_shared<Finalizer>(2);
    guardedEngineCall(
        L"Top level assembly visualization importer threw an error",
        "QOBOstVisualizationProductStructureImporter threw an unknown exception.", [&] {
            callEngine<QOBOstVisualizationProductStructureImporter>(
                text, "Importing root assembly visualization finished", 100,
                [&](auto& importer) { return importer.ImportSavedVisualization(policy, inputProductStructure); },
                [&](auto engineResult) { queueStageResult<PSVisuImportResult>(std::move(engineResult), *finalizer); });
        });
    progressFunction = nullptr;
    submitFinalizer(finalizer);
}

void IImporter::importRootMechanicalData() {
    ZQK_QUARN_STEP();
    const std::wstring text = L"Importing root PMI";
    progress(0, 100, text);
    LogLine(4) << "Importing root PMI...";
    auto finalizer = std::make_shared<Finalizer>(4);
    guardedEngineCall(
        L"Top level assembly PMI importer threw an error",
        "QOBOstProductStructureDataImporter threw an unknown exception.", [&] {
            callEngine<QOBOstProductStructureDataImporter>(
                text, "Importing root PMI finished", 100,
                [&](auto& importer) { return importer.ImportWithPolicy(policy, inputProductStructure); },
                [&](auto engineResult) { queueStageResult<PSMechImportResult>(std::move(engineResult), *finalizer); });
        });
    progressFunction = nullptr;
    submitFinalizer(finalizer);
}

}  // namespace zqk::ostrel::quarn
