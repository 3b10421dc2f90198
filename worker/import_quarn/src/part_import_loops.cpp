/*
 * Imports the parts of a product structure, one unique reference at a time, as graphics or as
 * geometry. importParts tries the engine's multi-process spooler when that mode is on and falls
 * back to the sequential loop when the spooler cannot start. Both loops hand their references to
 * importVisualization or importPart together with one shared finalizer, which is submitted once
 * the loop has ended. Pending entities are released between references, and progress is reported
 * as the loops advance.
 */
#include "core/utils/step_escapes.h"
#include "import_quarn/importer.h"
#include "import_quarn/step_prologue.h"
#include "mz_voy/call_on_scope_leaving.h"
#include "ostrel/quarn/multi_process_batch_definition.h"
#include "ostrel/quarn/multi_process_spooler_ex.h"
#include "zqk_api/log_line.h"

#include <cstddef>
#include <memory>
#include <string>

namespace zqk::ostrel::quarn {
namespace {

constexpr int kVisualizationKind = 1;
constexpr int kGeometryKind = 2;

std::wstring partsText(int kind) { return kind == kVisualizationKind ? L"Importing graphics" : L"Importing geometry"; }

}  // namespace

void IImporter::importParts(int kind) {
    ZQK_QUARN_STEP();
    auto finalizer = std::make_shared<Finalizer>(kind == kVisualizationKind ? 3 : 5);
    // importPartsImplMP answers false only before it has handed out a reference, so the sequential
    // loop can start from the first one with the same finalizer. An exception from either loop
    // skips the submit below.
    if (!multiProcess || !importPartsImplMP(kind, finalizer)) importPartsImpl(kind, finalizer);
    submitFinalizer(finalizer);
}

void IImporter::importPartsImpl(int kind, const std::shared_ptr<IResult>& finalizer) {
    ZQK_QUARN_STEP();
    const std::wstring text = partsText(kind);
    LogLine(4) << text << "...";
    const auto uniqueCount = [this] { return static_cast<int>(inputProductStructure.GetUniqueReferencesCount()); };
    progress(0, uniqueCount() * 100, text);
    for (std::size_t i = 0; i < inputProductStructure.GetUniqueReferencesCount(); ++i) {
        releasePendingEntities();
        const QOBOstInputPSReference reference = inputProductStructure.GetUniqueReference(i);
        const std::wstring partText = text + L": " + decodeStepEscapes(reference.GetReferenceName().ToWChar());
        const int done = static_cast<int>(i) * 100;
        // Scales a part's own fraction into the whole run: with four references, the second one (i
        // = 1) at 0.5 reports 100 + 50 = 150 of 400. The total is asked anew at each call.
        progressFunction = [uniqueCount, done, partText](double fraction) {
            progress(done + static_cast<int>(100 * fraction), uniqueCount() * 100, partText);
        };
        {
            // Clears the callback on leaving the block, also by an exception, so that no later
            // work reports progress under this part's name.
            const mz_voy::CallOnScopeLeaving clearProgress([] { progressFunction = nullptr; });
            if (kind == kVisualizationKind) importVisualization(reference, true, finalizer);
            else importPart(reference, true, finalizer);
        }
        checkInterruption();
    }
    progress(100, 100, L"");
    LogLine(4) << text << " finished";
}

bool IImporter::importPartsImplMP(int kind, const std::shared_ptr<IResult>& finalizer) {
    ZQK_QUARN_STEP();
    const std::wstring text = partsText(kind);
    LogLine(4) << text << "...";
    QOBOstMultiProcessBatchDefinition batch(inputProductStructure, policy);
    batch.AddType(kind);
    QOBOstMultiProcessSpoolerEx spooler(batch);
    if (!spooler.InitiateConversion()) {
        LogLine(2) << "QOBOstMultiProcessSpoolerEx failed to initiate conversion";
        return false;
    }
    int handedOut = 0;
    const int uniqueCount = static_cast<int>(inputProductStructure.GetUniqueReferencesCount());
    progress(0, uniqueCount, text);
    QOBOstMultiProcessBatchDefinition::Token_t token;
    releasePendingEntities();
    // 0: every reference handed out; 1: none ready yet; anything else: one ready in the token.
    for (int answer = spooler.WaitForNextAvailableReference(token, 10); answer != 0;
         answer = spooler.WaitForNextAvailableReference(token, 10)) {
        if (answer == 1) {
            checkInterruption();
        } else {
            const int representation = token.GetImportedRepresentation();
            const QOBOstInputPSReference reference = inputProductStructure.GetReferenceFromId(token.GetRefID());
            progress(handedOut, uniqueCount, text + L": " + reference.GetReferenceName().ToWChar());
            ++handedOut;
            // One token can carry both kinds: 1 is graphics, 2 is geometry, and 3 runs both
            // imports for the same reference, graphics first.
            if (representation == 1 || representation == 3) importVisualization(reference, false, finalizer);
            if (representation == 2 || representation == 3) importPart(reference, false, finalizer);
        }
        releasePendingEntities();
    }
    progress(100, 100, L"");
    LogLine(4) << text << " finished";
    return true;
}

}  // namespace zqk::ostrel::quarn
