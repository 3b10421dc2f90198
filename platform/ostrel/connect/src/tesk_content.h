#pragma once
// What a QOBITeskDocument holds.
#include "document_visualization.h"
#include "legacy_script.h"
#include "ostrel/connect/unit.h"

#include <optional>
#include <thread>
#include <vector>

class ENTITY;
class ENTITY_LIST;
class asm_model;
class asm_model_list;

namespace ostrel::connect::detail {

struct TeskContent {
    enum class Role { Target, EntitySource, ModelSource };
    Role role = Role::Target;
    const ENTITY_LIST* sourceEntities = nullptr;  // the caller's, as a source
    const asm_model_list* sourceModels = nullptr;

    // What the last conversion made and the document still holds.
    std::vector<ENTITY*> entities;
    std::vector<asm_model*> rootModels;
    std::optional<DocumentVisualization> visualization;  // a conversion with the Visualization representation
    ScriptedConversion conversion;                       // the getters' script
    QOBIUnit unit;                                       // of the data, as a source
    std::thread::id madeOn;                              // a source's thread

    // Deletes what is still held (entities, model trees) on the calling thread.
    void release();
};

}  // namespace ostrel::connect::detail
