/*
 * Keeps track of the kernel entities that part imports restored, in two maps: from a result's key
 * to its entities per body, and from an entity to the key it came with. An import enters both maps
 * through add and keeps the key; lookups by key and body read the first map only. Release starts
 * from the second map, blanks the entity's slots in the first, and then deletes in the kernel. The
 * registry is shared by all threads, with one mutex per shard, and no path holds two shard locks
 * at once.
 */
#include "part_entities.h"

#include "live_counts.h"
#include "tesk/entity.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace ostrel::quarn::detail::part_entities {
namespace {

// Split by result key and by entity address, so that pool threads resolving references of
// their own results, and the main thread releasing finished parts, rarely share a lock.
constexpr std::size_t kShards = 64;

// The alignment starts each shard on its own 64-byte boundary, so threads taking different locks
// do not contend for one cache line. In byResult the outer index is the body's number; a released
// entity leaves a null in its slot, so the other positions stay as they were.
struct alignas(64) ResultShard {
    std::mutex lock;
    std::unordered_map<std::uint64_t, std::vector<std::vector<ENTITY*>>> byResult;
};

struct alignas(64) OwnerShard {
    std::mutex lock;
    std::unordered_map<ENTITY*, std::uint64_t> owner;  // every restored entity not released yet
};

struct Registry {
    // Keys start at 1, which leaves 0 free for release to mark entities that belong to no result.
    std::atomic<std::uint64_t> nextKey{1};
    std::array<ResultShard, kShards> results;
    std::array<OwnerShard, kShards> owners;

    ResultShard& resultShard(std::uint64_t key) { return results[key % kShards]; }
    OwnerShard& ownerShard(const ENTITY* entity) {
        // By 64 KiB region: a part's entities lie close together, so one release takes few locks.
        const auto region = reinterpret_cast<std::uintptr_t>(entity) >> 16;
        // The multiplication spreads neighbouring regions, and the shift by 58 keeps the top 6 of
        // 64 bits, a number from 0 to 63. That matches the 64 shards exactly; with a larger
        // kShards the shards above 63 would stay unused.
        return owners[static_cast<std::size_t>((region * 0x9E3779B97F4A7C15ull) >> 58) % kShards];
    }
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

// The key is known to nobody until the return, so no lookup can see the entities half registered.
// Relaxed ordering is enough for the counter because only the key's uniqueness matters; the maps
// are protected by their locks.
std::uint64_t add(std::vector<std::vector<ENTITY*>> bodies) {
    Registry& r = registry();
    std::size_t count = 0;
    const std::uint64_t key = r.nextKey.fetch_add(1, std::memory_order_relaxed);
    for (const std::vector<ENTITY*>& body : bodies) {
        for (ENTITY* entity : body) {
            OwnerShard& shard = r.ownerShard(entity);
            const std::lock_guard lock(shard.lock);
            shard.owner.emplace(entity, key);
        }
        count += body.size();
    }
    {
        ResultShard& shard = r.resultShard(key);
        const std::lock_guard lock(shard.lock);
        // The lists are moved away here, so everything that reads bodies, the count included, has
        // to come before.
        shard.byResult.emplace(key, std::move(bodies));
    }
    live::partEntities += count;
    return key;
}

// The owner map is left as it is, so release still recognises the entities and simply finds no
// result to blank.
void forgetResult(std::uint64_t key) {
    ResultShard& shard = registry().resultShard(key);
    const std::lock_guard lock(shard.lock);
    shard.byResult.erase(key);
}

std::vector<ENTITY*> bodyEntities(std::uint64_t key, std::size_t body) {
    ResultShard& shard = registry().resultShard(key);
    const std::lock_guard lock(shard.lock);
    const auto found = shard.byResult.find(key);
    if (found == shard.byResult.end() || body >= found->second.size()) return {};
    std::vector<ENTITY*> alive;
    for (ENTITY* entity : found->second[body])
        if (entity != nullptr) alive.push_back(entity);
    return alive;
}

// The predicate runs while the shard's lock is held, so it must not call back into this registry:
// the mutex is not recursive, and a key of the same shard would block on itself.
ENTITY* firstBodyEntity(std::uint64_t key, std::size_t body, bool (*wanted)(const ENTITY*)) {
    ResultShard& shard = registry().resultShard(key);
    const std::lock_guard lock(shard.lock);
    const auto found = shard.byResult.find(key);
    if (found == shard.byResult.end() || body >= found->second.size()) return nullptr;
    for (ENTITY* entity : found->second[body])
        if (entity != nullptr && wanted(entity)) return entity;
    return nullptr;
}

std::size_t release(const ENTITY_LIST& entities) {
    Registry& r = registry();
    std::vector<ENTITY*> ours;
    for (ENTITY* entity : entities) {
        std::uint64_t key = 0;
        {
            OwnerShard& shard = r.ownerShard(entity);
            const std::lock_guard lock(shard.lock);
            const auto found = shard.owner.find(entity);
            if (found == shard.owner.end()) continue;
            key = found->second;
            // Taking the entry out claims the entity: a repeat in the list, or another thread
            // releasing it too, finds no owner and skips it. It also has to precede the deletion,
            // since the kernel may reuse the address for an entity another thread is just
            // registering.
            shard.owner.erase(found);
        }
        ours.push_back(entity);
        ResultShard& shard = r.resultShard(key);
        const std::lock_guard lock(shard.lock);
        const auto result = shard.byResult.find(key);
        if (result != shard.byResult.end()) {
            for (std::vector<ENTITY*>& body : result->second)
                std::replace(body.begin(), body.end(), entity, static_cast<ENTITY*>(nullptr));
        }
    }
    // The kernel's deletions run outside the locks: other threads may import meanwhile.
    std::vector<ENTITY*> refused;
    for (ENTITY* entity : ours) {
        if (!api_del_entity(entity).ok()) refused.push_back(entity);
    }
    // Still alive, so still ours to release, though no result resolves to them any more.
    for (ENTITY* entity : refused) {
        OwnerShard& shard = r.ownerShard(entity);
        const std::lock_guard lock(shard.lock);
        // Key 0 matches no result, so a later release finds the entity here, blanks nothing and
        // tries the deletion again.
        shard.owner.emplace(entity, 0);
    }
    // With five entities listed, three of them ours and one of those refused, the answer is 2 and
    // the live count drops by 2.
    const std::size_t deleted = ours.size() - refused.size();
    live::partEntities -= deleted;
    return deleted;
}

}  // namespace ostrel::quarn::detail::part_entities
