#pragma once
// What the output handles share: the data a writer writes, each object under its own lock.
#include "export_call.h"
#include "ostrel/model/model.h"
#include "ostrel/quarn/misc_output_asm_data.h"
#include "ostrel/quarn/misc_output_part_data.h"
#include "ostrel/quarn/output_part.h"
#include "ostrel/quarn/output_product_structure.h"
#include "ostrel/quarn/output_ps_instance.h"
#include "ostrel/quarn/output_ps_reference.h"

#include <tesk/entity.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ostrel::quarn::detail {

struct OutputPartData {
    mutable std::mutex lock;
    ENTITY_LIST entities;  // the caller's; never dereferenced but to save bodies when written
    std::optional<model::MiscData> misc;
    std::shared_ptr<const model::VisuData> visualization;  // what it was last given; null: none
};

// An instance knows its reference by id: references of one structure may place each other in
// any way until a writer checks the shape, so no handle keeps another alive.
struct OutputInstanceData {
    mutable std::mutex lock;
    std::uint64_t structure = 0;  // the serial of its reference's structure
    model::Instance values;       // `target` is the id of the reference it places
};

struct OutputReferenceData {
    mutable std::mutex lock;
    std::uint64_t structure = 0;
    std::uint32_t id = 0;
    std::string name;
    std::optional<std::int32_t> worldOrientation;
    std::optional<model::StructureMiscData> misc;
    bool defined = false;
    std::vector<std::shared_ptr<OutputInstanceData>> instances;
    std::shared_ptr<OutputPartData> part;
    std::shared_ptr<const model::VisuData> visualization;  // the reference's own
};

struct OutputStructureData {
    mutable std::mutex lock;
    std::uint64_t serial = 0;  // tells its references and instances from another structure's
    std::string productName;
    std::optional<model::StructureMiscData> misc;
    std::map<std::uint32_t, std::shared_ptr<OutputReferenceData>> references;
    std::vector<std::shared_ptr<OutputInstanceData>> roots;
    std::shared_ptr<const model::VisuData> visualization;  // the root assembly's
};

// What every setter of the output objects does: its scripted part, then the change under the
// object's lock.
template <class Data, class Change>
bool changeLocked(Call& call, std::optional<std::uint32_t> reference, Data& data, Change&& change) {
    runExportCall(call, reference);
    const std::lock_guard guard(data.lock);
    change(data);
    return true;
}

// Raises QOBOstTeskError (ostrel::kInvalidRequestId) when the instance belongs to a structure
// other than `serial`.
void requireSameStructure(const OutputInstanceData& instance, std::uint64_t serial, const char* call);

// The data behind the public handles, for the writers and the handles' own sources.
struct OutputAccess {
    static const model::StructureMiscData& data(const QOBOstMiscOutputAsmData& misc) { return *misc.m_data; }
    static const model::MiscData& data(const QOBOstMiscOutputPartData& misc) { return *misc.m_data; }
    static const std::shared_ptr<OutputPartData>& data(const QOBOstOutputPart& part) { return part.m_data; }
    static const std::shared_ptr<OutputStructureData>& data(const QOBOstOutputProductStructure& structure) {
        return structure.m_data;
    }
    static const std::shared_ptr<OutputReferenceData>& data(const QOBOstOutputPSReference& reference) {
        return reference.m_data;
    }
    static const std::shared_ptr<OutputInstanceData>& data(const QOBOstOutputPSInstance& instance) {
        return instance.m_data;
    }
};

}  // namespace ostrel::quarn::detail
