/*
 * Routes one finished import result to the process overload for its concrete type, found by trying
 * dynamic casts in a fixed order, and logs how long the conversion took. A conversion's exception
 * passes through to the caller, the work item in process(), which reports it and settles the
 * result. The branch for a block's PMI also handles entity ownership: it converts only after
 * claiming the entities.
 */
#include "import_quarn/importer.h"
#include "import_quarn/step_prologue.h"
#include "mz_voy/time_meter.h"
#include "core/utils/seconds_text.h"
#include "zqk_api/log_line.h"

#include <memory>

namespace zqk::ostrel::quarn {

void IImporter::dispatchResult(const std::shared_ptr<IResult>& result) {
    ZQK_TRACE(kImporterTraceSource);
    // The first cast that succeeds wins, so a type derived from another one tested here has to be
    // tested before its base.
    if (auto* structure = dynamic_cast<PSImportResult*>(result.get())) {
        mz_voy::TimeMeter meter;
        process(structure->result);
        LogLine(5) << "Product structure sent in " << secondsText(meter.elapsed()) << " " << meter.unit;
        return;
    }
    if (auto* rootVisualization = dynamic_cast<PSVisuImportResult*>(result.get())) {
        mz_voy::TimeMeter meter;
        process(rootVisualization->result);
        LogLine(5) << "Root assembly visualization sent in " << secondsText(meter.elapsed()) << " " << meter.unit;
        return;
    }
    if (auto* partVisualization = dynamic_cast<VisuImportResult*>(result.get())) {
        mz_voy::TimeMeter meter;
        process(partVisualization->result, partVisualization->blockId, partVisualization->visualizationType);
        LogLine(5) << "Block visualization sent in " << secondsText(meter.elapsed()) << " " << meter.unit;
        return;
    }
    if (auto* rootMechanical = dynamic_cast<PSMechImportResult*>(result.get())) {
        mz_voy::TimeMeter meter;
        process(rootMechanical->result);
        LogLine(5) << "Root assembly PMI sent in " << secondsText(meter.elapsed()) << " " << meter.unit;
        return;
    }
    if (auto* mechanical = dynamic_cast<MechanicalImportResult*>(result.get())) {
        mz_voy::TimeMeter meter;
        // The converter releases the entities on every way out, so the settling must not.
        if (mechanical->claimEntitiesForRelease()) {
            // The entities left out by the filter go once the conversion is over, on every way out.
            const auto releaseDropped = [this, mechanical] {
                if (mechanical->dropped.count() > 0) queueEntityList(mechanical->dropped);
            };
            try {
                process(mechanical->result, mechanical->entities, mechanical->blockId);
            } catch (...) {
                // Queued before the rethrow: the claim is already taken, so the caller's settle()
                // will not hand over the dropped list.
                releaseDropped();
                throw;
            }
            releaseDropped();
        }
        // Logged as well when the claim was refused and nothing was converted.
        LogLine(5) << "Block PMI sent in " << secondsText(meter.elapsed()) << " " << meter.unit;
        return;
    }
    // An unknown type counts as no failure; the caller still settles the result.
    LogLine(2) << "Unknown subtask (id: " << result->dataId() << ")";
}

}  // namespace zqk::ostrel::quarn
