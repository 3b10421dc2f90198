/*
 * Turns the engine's entity handles into exchange entities: the handle's kind picks the branch,
 * the chain of instances is walked into a list of persistent ids, and what lies at its end
 * supplies a number, a visualization id or a feature id. Kernel entities are numbered from one
 * shared counter, and the numbers are kept by address in shards with a mutex of their own, so
 * several threads can convert at once. Numbers must be forgotten before the entities are released,
 * since forgetting still reads the entities.
 */
#include "import_quarn/entity_converter.h"

#include "ostrel/quarn/entity.h"
#include "ostrel/quarn/instance_entity.h"
#include "ostrel/quarn/mfg_feature_entity.h"
#include "ostrel/quarn/tesk_entity.h"
#include "ostrel/quarn/visu_entity.h"
#include "tesk/api_block.h"
#include "tesk/attrib_transvoy_id.h"
#include "tesk/topology.h"
#include "zqk_api/log_line.h"

namespace zqk::ostrel {
namespace {

using SubentType = ExcFullSubentPath::ESubentType;

std::wstring persistentIdOf(const QOBOstInstanceEntity& step) {
    QOBOstWString id;
    step.GetInstance().GetPID(id);
    return id.ToWChar();
}

// Any other kernel entity counts as a body. The caller has already ruled out null.
SubentType subentTypeOf(const ENTITY* entity) {
    if (is_BODY(entity)) return SubentType::Body;
    if (is_FACE(entity)) return SubentType::Face;
    if (is_EDGE(entity)) return SubentType::Edge;
    if (is_VERTEX(entity)) return SubentType::Vertex;
    return SubentType::Body;
}

}  // namespace

// Walks down from the given entity until it yields the part-level kind asked for, adding one
// persistent id per instance passed. An entity that is part-level already leaves refs empty. The
// walk overwrites entity, and if the chain ends without a match, partLevel stays as the caller
// constructed it, which the kernel branch of convert detects by its null pointer.
template <class PartLevel>
void EntityConverter::collectInstancePath(QOBOstEntity& entity, PartLevel& partLevel, std::vector<std::wstring>& refs) {
    if (entity.GetPartEntity(partLevel)) return;
    QOBOstInstanceEntity step;
    while (entity.GetInstanceEntity(step)) {
        refs.push_back(persistentIdOf(step));
        entity = step.GetEntity();
        if (entity.GetPartEntity(partLevel)) return;
    }
}

EntityConverter::Shard& EntityConverter::shardOf(const ENTITY* entity) {
    // By 64 KiB region of memory: the entities of one part lie close together, so threads
    // converting different parts rarely share a shard, nor its cache lines.
    const auto region = reinterpret_cast<std::uintptr_t>(entity) >> 16;
    // The multiplication spreads neighbouring regions, and the shift keeps the top six bits, 0 to
    // 63, before the remainder brings them into the shard range. Addresses 0x12340000 and
    // 0x1234FFFF both have region 0x1234 and so share a shard.
    return m_shards[static_cast<std::size_t>((region * 0x9E3779B97F4A7C15ull) >> 58) % kShards];
}

std::uint64_t EntityConverter::numberOf(ENTITY* entity) {
    Shard& shard = shardOf(entity);
    const std::lock_guard lock(shard.mutex);
    // One lookup both finds and reserves: the 0 is a placeholder, replaced under the same lock, so
    // no other thread sees it. Asking again for a known address returns its first number.
    const auto [found, inserted] = shard.numbers.try_emplace(entity, 0);
    // Relaxed order is enough: the counter only has to give distinct values, and the shard's mutex
    // guards the map entry.
    if (inserted) found->second = m_nextNumber.fetch_add(1, std::memory_order_relaxed);
    return found->second;
}

std::shared_ptr<ExcEntity> EntityConverter::convert(const QOBOstEntity& given) {
    // The walk moves through the chain by assignment, so it works on a copy of the handle.
    QOBOstEntity entity = given;
    auto result = std::make_shared<ExcEntity>();
    switch (entity.GetEntityType()) {
        case QOBOstEntityType::Model: result->setType(ExcEntity::EType::Model); break;
        case QOBOstEntityType::Instance: {
            auto path = std::make_shared<ExcFullSubentPath>();
            path->setInstancePath(true);
            QOBOstInstanceEntity step;
            // No part level is looked for here: every instance of the chain goes into the path, in
            // the order walked.
            while (entity.GetInstanceEntity(step)) {
                path->refs().push_back(persistentIdOf(step));
                entity = step.GetEntity();
            }
            result->setType(ExcEntity::EType::Path);
            result->setFsp(std::move(path));
            break;
        }
        case QOBOstEntityType::Tesk: {
            auto path = std::make_shared<ExcFullSubentPath>();
            QOBOstTeskEntity partLevel;
            collectInstancePath(entity, partLevel, path->refs());
            result->setType(ExcEntity::EType::Path);
            ENTITY* kernelEntity = partLevel.GetTeskEntity();
            if (kernelEntity == nullptr) {
                // Numbering nothing keeps every number naming a real entity.
                LogLine(3) << "QOBOstEntity of kernel type resolves to no kernel entity";
                result->setFsp(std::move(path));
                break;
            }
            const std::uint64_t number = numberOf(kernelEntity);
            path->setSubentId(number);
            path->setSubentType(subentTypeOf(kernelEntity));
            result->setFsp(std::move(path));
            // The kernel serialises attaching; its outcome is not needed here.
            api_block([&] { new ATTRIB_TRANSVOY_ID(kernelEntity, static_cast<std::int32_t>(number)); });
            break;
        }
        case QOBOstEntityType::Visu: {
            auto path = std::make_shared<ExcFullSubentPath>();
            QOBOstVisuEntity partLevel;
            collectInstancePath(entity, partLevel, path->refs());
            QOBOstWString id;
            // Without an id the path still goes out, carrying just its instances.
            if (partLevel.GetID(id)) path->setVisuId(id.ToWChar());
            result->setType(ExcEntity::EType::Path);
            result->setFsp(std::move(path));
            break;
        }
        case QOBOstEntityType::MfgFeature: {
            QOBOstMfgFeatureEntity feature;
            QOBOstWString id;
            // The order matters: GetPartEntity fills the feature that GetID then reads. If either
            // fails, the result is still a feature, but without an id set.
            if (entity.GetPartEntity(feature) && feature.GetID(id)) result->setId(id.ToWChar());
            result->setType(ExcEntity::EType::Feature);
            break;
        }
        // The caller still gets a non-null entity, with neither type nor path set here.
        default: LogLine(3) << "Unknown QOBOstEntity type"; break;
    }
    return result;
}

void EntityConverter::forgetEntities(const ENTITY_LIST& entities) {
    std::vector<ENTITY*> gone(entities.begin(), entities.end());
    // The list grows while it is walked, as owned entities are added to it, so it goes by index
    // with the size read anew each time; iterators would not survive a reallocation.
    for (std::size_t i = 0; i < gone.size(); ++i) gone[i]->owned_entities(gone);
    // Grouped by shard first, so each shard concerned is locked once and no two locks are held
    // together.
    std::array<std::vector<const ENTITY*>, kShards> byShard;
    for (const ENTITY* entity : gone)
        byShard[static_cast<std::size_t>(&shardOf(entity) - m_shards.data())].push_back(entity);
    for (std::size_t i = 0; i < kShards; ++i) {
        if (byShard[i].empty()) continue;
        const std::lock_guard lock(m_shards[i].mutex);
        for (const ENTITY* entity : byShard[i]) m_shards[i].numbers.erase(entity);
    }
}

// Shards are counted one after another, so while other threads convert or forget, the sum need not
// match any single moment.
std::size_t EntityConverter::knownEntities() {
    std::size_t known = 0;
    for (Shard& shard : m_shards) {
        const std::lock_guard lock(shard.mutex);
        known += shard.numbers.size();
    }
    return known;
}

}  // namespace zqk::ostrel
