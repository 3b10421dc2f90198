#pragma once
// Engine entity references become exchange entities; kernel entities are numbered from 1 per
// converter, and each conversion attaches the number to the kernel entity.
#include "zqk_api/exc/common.h"

#include <array>
#include <atomic>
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

// One converter serves one import. convert may run on many threads at once; a lock covers
// only the number map's step, and the map is split by entity address so that threads numbering
// entities of different parts rarely take the same lock. The map keys are kernel entity
// addresses, valid only while those entities live: forgetEntities must hear of every list
// before the kernel releases it.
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

    struct alignas(64) Shard {
        std::mutex mutex;
        // Map nodes come from a pool used only under the shard's lock, so an insertion costs
        // no trip to the general allocator, and forgotten entities' nodes serve later ones.
        std::pmr::unsynchronized_pool_resource nodes;
        std::pmr::map<const ENTITY*, std::uint64_t> numbers{&nodes};
    };
    static constexpr std::size_t kShards = 64;
    Shard& shardOf(const ENTITY* entity);

    // Taken only when an entity is first numbered, so numbers stay dense and are never reused.
    std::atomic<std::uint64_t> m_nextNumber{1};
    std::array<Shard, kShards> m_shards;
};

}  // namespace zqk::ostrel
