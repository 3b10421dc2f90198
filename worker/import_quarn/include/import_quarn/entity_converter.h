#pragma once
// Engine entity references become exchange entities; kernel entities are numbered from 1 per
// converter, and each conversion attaches the number to the kernel entity.
#include "zqk_api/exc/common.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory_resource>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ENTITY;
class ENTITY_LIST;
class QOBOstEntity;

namespace zqk::ostrel {

// One converter serves one import. convert may run on many threads at once; the lock covers
// only the number map. The map keys are kernel entity addresses, valid only while those
// entities live: forgetEntities must hear of every list before the kernel releases it.
class EntityConverter {
public:
    EntityConverter() = default;
    EntityConverter(const EntityConverter&) = delete;
    EntityConverter& operator=(const EntityConverter&) = delete;

    // Never empty. Engine errors pass through.
    std::shared_ptr<ExcEntity> convert(const QOBOstEntity& entity);

    // Forgets the listed entities with everything they own, so that an entity made later at
    // a freed address gets a number of its own. Call before the entities are released.
    void forgetEntities(const ENTITY_LIST& entities);
    // Kernel entities numbered and not forgotten.
    std::size_t knownEntities();

private:
    // Appends the instance ids down to the part to `refs` and fills `partLevel` from where the
    // walk stopped; nothing when `entity` is already at the part level.
    template <class PartLevel>
    static void collectInstancePath(QOBOstEntity& entity, PartLevel& partLevel, std::vector<std::wstring>& refs);
    std::uint64_t numberOf(ENTITY* entity);

    std::mutex m_mutex;
    std::uint64_t m_nextNumber = 1;
    // Map nodes come from a pool used only under the lock, so an insertion under it costs no
    // trip to the general allocator, and forgotten entities' nodes serve later ones.
    std::pmr::unsynchronized_pool_resource m_nodes;
    std::pmr::map<const ENTITY*, std::uint64_t> m_numbers{&m_nodes};
};

}  // namespace zqk::ostrel
