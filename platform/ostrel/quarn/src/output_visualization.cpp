// What the output part, reference and structure keep of the visualization they are given.
#include "ostrel/quarn/output_part.h"
#include "ostrel/quarn/output_product_structure.h"
#include "ostrel/quarn/output_ps_reference.h"

#include "output_data.h"
#include "visu_output_tree.h"

using namespace ostrel::quarn::detail;

bool QOBOstOutputPart::SetVisualizationOutputData(const QOBOstVisuOutputData& visualization) {
    static Call call("QOBOstOutputPart::SetVisualizationOutputData");
    runExportCall(call);
    // Prepared before the lock is taken, so the lock covers no more than exchanging the pointer.
    std::shared_ptr<const ostrel::model::VisuData> kept = snapshotOf(visualization);
    const std::lock_guard guard(m_data->lock);
    // Replaces the pointer, not the object behind it. A writer that has already copied the old
    // pointer keeps reading unchanged data.
    m_data->visualization = std::move(kept);
    return true;
}

// This is the reference's own visualization, kept apart from that of its part. Both setters
// succeed, but writing a defined reference that has both is refused.
bool QOBOstOutputPSReference::SetOutputVisualization(const QOBOstVisuOutputData& visualization) {
    static Call call("QOBOstOutputPSReference::SetOutputVisualization");
    runExportCall(call, m_data->id);
    std::shared_ptr<const ostrel::model::VisuData> kept = snapshotOf(visualization);
    const std::lock_guard guard(m_data->lock);
    m_data->visualization = std::move(kept);
    return true;
}

// Ends up as the model's rootVisualization, separate from the per-reference part data.
bool QOBOstOutputProductStructure::SetRootOutputVisualization(const QOBOstVisuOutputData& visualization) {
    static Call call("QOBOstOutputProductStructure::SetRootOutputVisualization");
    runExportCall(call);
    std::shared_ptr<const ostrel::model::VisuData> kept = snapshotOf(visualization);
    const std::lock_guard guard(m_data->lock);
    m_data->visualization = std::move(kept);
    return true;
}
