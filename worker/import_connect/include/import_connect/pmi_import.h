#pragma once
// PMI from kernel attributes: the entities of one block that carry PMI, one annotation view
// per display plane, and the block's PMI sent to the parent as mechanical data.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tesk/entity.h"
#include "tesk/geometry.h"
#include "zqk_api/exc/pmi.h"

namespace zqk::ostrel::connect {

// Sends the PMI on the block's entities as one ExcBlockMechanicalData (block id and PMI data
// only), or nothing when they carry none. `counter` numbers nameless annotations ("pmi_1"...).
void importPmi(std::uint64_t& counter, ENTITY_LIST* entities, std::uint64_t blockId);

// Whether the entity's chain holds one of the six PMI attribute kinds; false for null.
bool hasPmiAttribute(const ENTITY* entity);
// Bodies carrying PMI with their faces, edges and vertices that do, dimensions, captures, and
// groups and collections carrying PMI; each once.
void collectPmiEntities(const ENTITY_LIST& entities, ENTITY_LIST& carriers);

struct DisplayPlaneKey {
    QOBvector u;
    QOBvector v;
};
std::uint64_t hashDisplayPlane(const DisplayPlaneKey& key);

// The keyed views of one call, kept in the order they were made so that streams repeat.
class PmiViewTable {
public:
    // The view of the key: hash, bucket, then equality within the kernel's resolution.
    std::shared_ptr<ExcPMIAnnotationView> find(const DisplayPlaneKey& key) const;
    void add(const DisplayPlaneKey& key, std::shared_ptr<ExcPMIAnnotationView> view);
    std::size_t size() const { return m_views.size(); }
    const std::vector<std::pair<DisplayPlaneKey, std::shared_ptr<ExcPMIAnnotationView>>>& views() const {
        return m_views;
    }

private:
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> m_buckets;
    std::vector<std::pair<DisplayPlaneKey, std::shared_ptr<ExcPMIAnnotationView>>> m_views;
};

// The view of the carrier's display plane, made ("View_<n>", "view_<n>") when new.
std::shared_ptr<ExcPMIAnnotationView> viewForDisplayPlane(PmiViewTable& table, std::int32_t& viewCounter,
                                                          const ENTITY* carrier);

}  // namespace zqk::ostrel::connect
