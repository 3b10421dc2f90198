// The visualization tasks: the root assembly's visualization onto the output structure, and
// a block's onto its output part (a part block) or its reference (an assembly block).
#include <mutex>

#include "export/quarn/exporter.h"
#include "export/quarn/visualization_conversion.h"
#include "zqk_api/log_line.h"

namespace zqk::ostrel::quarn {

void IExporter::exportRootVisualization(const std::shared_ptr<ExcRootAssemblyVisualization>& visualization) {
    if (!visualization) {
        LogLine(3) << "Cannot export null instance of root assembly visualization container";
        return;
    }
    awaitStructure();
    if (!visualization->visualizationData()) {
        LogLine(3) << "Cannot export null instance of visualization data";
        return;
    }
    QOBOstVisuOutputData data;
    convertVisualizationData(data, *visualization->visualizationData());
    // A second root visualization in the stream must not set the root at the same time.
    const std::lock_guard lock(rootVisualizationMutex);
    outputStructure.SetRootOutputVisualization(data);
}

void IExporter::exportBlockVisualization(const std::shared_ptr<ExcBlockVisualization>& visualization) {
    if (!visualization) {
        LogLine(3) << "Cannot export null instance of block visualization container";
        return;
    }
    awaitStructure();
    if (!visualization->visualizationData()) {
        LogLine(3) << "Cannot export null instance of visualization data";
        return;
    }
    const auto reference = references.find(visualization->blockId());
    if (reference == references.end()) {
        LogLine(3) << "Cannot export visualization of null instance of PS block";
        return;
    }
    QOBOstVisuOutputData data;
    convertVisualizationData(data, *visualization->visualizationData());
    if (PartSlot* slot = findPart(visualization->blockId())) {
        const std::lock_guard lock(slot->mutex);
        slot->part->SetVisualizationOutputData(data);
        return;
    }
    // Two visualizations of one assembly block must not set its reference at the same time.
    const std::lock_guard lock(*referenceVisualizationMutexes.at(visualization->blockId()));
    reference->second->SetOutputVisualization(data);
}

}  // namespace zqk::ostrel::quarn
