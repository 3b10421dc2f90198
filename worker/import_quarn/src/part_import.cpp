/*
 * Runs the engine's visualization and geometry imports for one reference and passes what they give
 * on as sub-tasks. Each result is first made a dependency of the finalizer and then submitted, so
 * the finalizer knows of it before a worker can finish it. The two paths differ on failure and on
 * empty output: visualization submits a result regardless, geometry only when entities are left
 * after filtering. Both tag the result with the reference's unique id.
 */
#include "import_quarn/importer.h"
#include "import_quarn/step_prologue.h"
#include "mz_voy/time_meter.h"
#include "ostrel/quarn/tesk_part_importer.h"
#include "ostrel/quarn/visualization_importer.h"
#include "core/utils/seconds_text.h"
#include "stage_guard.h"
#include "zqk_api/log_line.h"

#include <cstdint>
#include <memory>

namespace zqk::ostrel::quarn {
namespace {

// Representation 2 with visualization PMI wants the PMI alone; 1 without it leaves PMI out.
EVisualizationType visualizationTypeOf(bool visuPMI, int representation) {
    if (visuPMI) return representation == 2 ? EVisualizationType::PMIOnly : EVisualizationType::Everything;
    return representation == 1 ? EVisualizationType::WithoutPMI : EVisualizationType::Everything;
}

}  // namespace

void IImporter::importVisualization(const QOBOstInputPSReference& reference, bool usePolicy,
                                    const std::shared_ptr<IResult>& finalizer) {
    ZQK_QUARN_STEP();
    mz_voy::TimeMeter meter;
    QOBOstVisualizationImporter importer;
    importer.SetProgressCallBack(&engineProgressCallback);
    const QOBOstDocument& document = reference.GetDocument();
    const std::uint64_t blockId = reference.GetUniqueID();
    // Declared outside the guarded call, because a result must still exist if the engine throws
    // before it is assigned.
    QOBOstVisuImportResult engineResult;
    guardedEngineCall(
        L"Part visualization importer threw an error", "QOBOstVisualizationImporter threw an unknown exception.",
        [&] { engineResult = usePolicy ? importer.ImportWithPolicy(policy, document) : importer.Import(document); });
    LogLine(5) << "[TIME] Visualization from \"" << reference.GetReferenceName().ToWChar() << "\" imported in "
               << secondsText(meter.elapsed()) << " sec";
    // Sent also after a failure: the part's visualization is then empty.
    auto result = std::make_shared<VisuImportResult>(std::move(engineResult), blockId,
                                                     visualizationTypeOf(visuPMI, representation));
    finalizer->addDependency(result);
    submitSubTask(result);
}

void IImporter::importPart(const QOBOstInputPSReference& reference, bool usePolicy,
                           const std::shared_ptr<IResult>& finalizer) {
    ZQK_QUARN_STEP();
    if (!reference.IsPart()) {
        LogLine(3) << "QOBOstInputPSReference " << reference.GetUniqueID() << " is not a part";
        return;
    }
    mz_voy::TimeMeter meter;
    guardedEngineCall(
        L"Part geometry importer threw an error", "QOBOstTeskPartImporter threw an unknown exception.", [&] {
            QOBOstTeskPartImporter importer;
            importer.SetProgressCallBack(&engineProgressCallback);
            const QOBOstDocument& document = reference.GetDocument();
            const std::uint64_t blockId = reference.GetUniqueID();
            ENTITY_LIST entities;
            QOBOstPartImportResult engineResult = usePolicy ? importer.ImportWithPolicy(policy, document, entities)
                                                            : importer.Import(document, entities);
            // The kept list is needed whole for the comparison below, so it is moved into the
            // result only afterwards. With entities A, B and C and a kept list of A and C, lookup
            // gives a negative index for B alone, and B is what goes into dropped.
            ENTITY_LIST kept = filterPartEntities(entities);
            // What the filter left out is released with the result's own entities, once the
            // result is converted: its references may still resolve to them on a pool worker.
            ENTITY_LIST dropped;
            for (ENTITY* entity : entities)
                if (kept.lookup(entity) < 0) dropped.add(entity);
            if (kept.count() == 0) {
                // With nothing kept there is no result to carry the dropped entities, so they are
                // queued here on their own; if the import gave no entities, nothing is queued. The
                // return leaves only the guarded function, and the time line below is still
                // written.
                if (dropped.count() > 0) queueEntityList(dropped);
                return;
            }
            auto result = std::make_shared<MechanicalImportResult>(std::move(engineResult), std::move(kept), blockId);
            // Handed over before submission, since a worker may take the result as soon as it is
            // submitted.
            result->dropped = std::move(dropped);
            finalizer->addDependency(result);
            submitSubTask(result);
        });
    LogLine(5) << "[TIME] Geometry from \"" << reference.GetReferenceName().ToWChar() << "\" imported in "
               << secondsText(meter.elapsed()) << " sec";
}

}  // namespace zqk::ostrel::quarn
