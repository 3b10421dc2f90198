// The mechanical-data task: a part block's property groups and working coordinate systems
// into its output part's misc data.
#include <mutex>

#include "export/quarn/exporter.h"
#include "export/quarn/misc_data_conversion.h"
#include "zqk_api/log_line.h"

namespace zqk::ostrel::quarn {

void IExporter::exportBlockMechanicalData(const std::shared_ptr<ExcBlockMechanicalData>& data) {
    if (!data) {
        LogLine(3) << "Cannot export null instance of block mechanical data container";
        return;
    }
    awaitStructure();
    PartSlot* slot = findPart(data->blockId());
    if (!slot) {
        LogLine(3) << "Cannot export geometry of null instance of TESK part";
        return;
    }
    if (!data->miscData()) return;
    QOBOstMiscOutputPartData partData;
    convertMechanicalMiscData(partData, *data->miscData());
    const std::lock_guard lock(slot->mutex);
    slot->part->SetOutputMiscData(partData);
}

}  // namespace zqk::ostrel::quarn
