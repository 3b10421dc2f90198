// The geometry task: a part block's kernel entities from the parent's shared buffer, scaled
// to millimetres where the format asks for it, handed to the block's output part.
#include <cmath>
#include <stdexcept>
#include <string>

#include "export/quarn/exporter.h"
#include "tesk/api_block.h"
#include "tesk/geometry.h"
#include "tesk/topology.h"
#include "zqk_api/log_line.h"
#include "zqk_api/units_scale.h"

namespace zqk::ostrel::quarn {

double IExporter::millimetreScale() const { return unitsScale(structure->units(), ELengthUnitType(4)); }

void IExporter::exportBlockGeometry(const std::shared_ptr<ExcBlockGeometry>& geometry) {
    if (!geometry) {
        LogLine(3) << "Cannot export null instance of block geometry container";
        return;
    }
    awaitStructure();
    geometry->own(true);
    PartSlot* slot = findPart(geometry->blockId());
    if (!slot) {
        LogLine(3) << "Cannot export geometry of null instance of TESK part";
        return;
    }
    ENTITY_LIST entities;
    if (!geometry->getGeometry(entities)) {
        LogLine(2) << "Failed to read ENTITY_LIST from shared buffer.";
        // The parent hears of it: the part would be written without its bodies.
        throw std::runtime_error("Failed to read ENTITY_LIST from shared buffer. Block id: " +
                                 std::to_string(geometry->blockId()));
    }
    {
        // Kept at once, so the entities are deleted with the exporter whatever happens to
        // them here or in the engine.
        const std::lock_guard lock(keptEntityListsMutex);
        keptEntityLists.push_back(entities);
    }
    if (needsMillimetreScaling()) scaleToMillimetres(entities);
    const std::lock_guard lock(slot->mutex);
    slot->part->SetPartEntities(entities);
}

void IExporter::scaleToMillimetres(const ENTITY_LIST& entities) const {
    const double scale = millimetreScale();
    if (std::abs(scale - 1.0) <= 1e-10) return;
    const QOBtransf transform = scale_transf(scale);
    for (int i = 0; i < entities.count(); ++i) {
        ENTITY* entity = entities[i];
        const outcome result = api_block([entity, &transform] {
            outcome transformed = api_transform_entity(entity, transform);
            if (transformed.ok() && is_BODY(entity))
                transformed = api_change_body_trans(static_cast<BODY*>(entity), nullptr);
            return transformed;
        });
        if (!result.ok() && result.get_error_info())
            LogLine(3) << "Failed to transform TESK entity: " << result.get_error_info()->error_message();
    }
}

}  // namespace zqk::ostrel::quarn
