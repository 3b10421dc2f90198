/*
 * Turns received objects into a stream that can be exported again. Null and stage-finished entries
 * are dropped, block geometries are restored and saved into new objects, other objects are shared
 * with the receiver, and one stage-finished object with stage 1 closes the stream.
 */
#include "parent/received_stream.h"

#include "tesk/entity.h"
#include "tesk/modeller.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/control.h"

namespace parent {
namespace {

// A geometry whose buffer is the stream's own: the received one stays its receiver's.
std::shared_ptr<zqk::ExcBlockGeometry> freshCopy(const zqk::ExcBlockGeometry& received) {
    ENTITY_LIST entities;
    if (!received.getGeometry(entities)) return nullptr;
    auto copy = std::make_shared<zqk::ExcBlockGeometry>();
    copy->setBlockId(received.blockId());
    const bool saved = copy->setGeometry(entities, true);
    // The restored entities are this function's own, so they are deleted whether or not the save
    // worked.
    api_del_entity_list(entities);
    return saved ? copy : nullptr;
}

}  // namespace

ExportStream receivedStream(const std::vector<std::shared_ptr<zqk::IExchangeObject>>& received) {
    const bool started = api_start_modeller(0).ok();
    ExportStream stream;
    for (const auto& object : received) {
        if (!object || std::dynamic_pointer_cast<zqk::ExcStageFinished>(object)) continue;
        if (const auto geometry = std::dynamic_pointer_cast<zqk::ExcBlockGeometry>(object)) {
            // A geometry that cannot be copied, or any geometry without a running modeller, is
            // left out.
            if (auto copy = started ? freshCopy(*geometry) : nullptr) stream.push_back(StreamItem{std::move(copy), {}});
            continue;
        }
        stream.push_back(StreamItem{object, {}});
    }
    if (started) api_stop_modeller();
    auto closing = std::make_shared<zqk::ExcStageFinished>();
    closing->setStage(1);
    stream.push_back(StreamItem{std::move(closing), {}});
    return stream;
}

}  // namespace parent
