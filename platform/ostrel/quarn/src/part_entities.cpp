#include "part_entities.h"

#include "live_counts.h"
#include "tesk/entity.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace ostrel::quarn::detail::part_entities {
namespace {

struct Registry {
    std::mutex lock;
    std::uint64_t nextKey = 1;
    std::unordered_map<std::uint64_t, std::vector<std::vector<ENTITY*>>> byResult;
    std::unordered_map<ENTITY*, std::uint64_t> owner;  // every restored entity not released yet
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

std::uint64_t add(std::vector<std::vector<ENTITY*>> bodies) {
    Registry& r = registry();
    std::size_t count = 0;
    const std::lock_guard lock(r.lock);
    const std::uint64_t key = r.nextKey++;
    for (const std::vector<ENTITY*>& body : bodies) {
        for (ENTITY* entity : body) r.owner.emplace(entity, key);
        count += body.size();
    }
    r.byResult.emplace(key, std::move(bodies));
    live::partEntities += count;
    return key;
}

void forgetResult(std::uint64_t key) {
    Registry& r = registry();
    const std::lock_guard lock(r.lock);
    r.byResult.erase(key);
}

std::vector<ENTITY*> bodyEntities(std::uint64_t key, std::size_t body) {
    Registry& r = registry();
    const std::lock_guard lock(r.lock);
    const auto found = r.byResult.find(key);
    if (found == r.byResult.end() || body >= found->second.size()) return {};
    std::vector<ENTITY*> alive;
    for (ENTITY* entity : found->second[body])
        if (entity != nullptr) alive.push_back(entity);
    return alive;
}

std::size_t release(const ENTITY_LIST& entities) {
    Registry& r = registry();
    std::vector<ENTITY*> ours;
    {
        const std::lock_guard lock(r.lock);
        for (ENTITY* entity : entities) {
            const auto found = r.owner.find(entity);
            if (found == r.owner.end()) continue;
            ours.push_back(entity);
            const auto result = r.byResult.find(found->second);
            if (result != r.byResult.end()) {
                for (std::vector<ENTITY*>& body : result->second) std::replace(body.begin(), body.end(), entity, static_cast<ENTITY*>(nullptr));
            }
            r.owner.erase(found);
        }
    }
    // The kernel's deletions run outside the lock: other threads may import meanwhile.
    std::vector<ENTITY*> refused;
    for (ENTITY* entity : ours) {
        if (!api_del_entity(entity).ok()) refused.push_back(entity);
    }
    if (!refused.empty()) {
        // Still alive, so still ours to release, though no result resolves to them any more.
        const std::lock_guard lock(r.lock);
        for (ENTITY* entity : refused) r.owner.emplace(entity, 0);
    }
    const std::size_t deleted = ours.size() - refused.size();
    live::partEntities -= deleted;
    return deleted;
}

}  // namespace ostrel::quarn::detail::part_entities
