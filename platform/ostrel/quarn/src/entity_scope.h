#pragma once
// What the entity references of one read-out resolve against, and the factory through which
// the read-outs hand them out: instance paths against a product structure, kernel entities
// against the live entities of one part result.
#include "live_counts.h"
#include "ostrel/quarn/entity.h"
#include "ostrel/quarn/input_ps_instance.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace ostrel::model {
struct Model;
struct EntityRef;
}  // namespace ostrel::model

namespace ostrel::quarn::detail {

struct ResultData;
struct StructureData;
class IdentifiedEntity;

struct EntityScopeData {
    live::Counted<live::readOuts> counted;
    std::shared_ptr<const model::Model> model;  // holds the references read from it
    std::uint64_t entityKey = 0;                // part results: their entities (part_entities.h); 0 none
    // The structure instance paths walk; a part result's is made from its model on first need.
    const StructureData* structure() const { return sharedStructure().get(); }
    std::shared_ptr<const StructureData> sharedStructure() const;

    std::shared_ptr<const StructureData> given;

private:
    mutable std::once_flag m_made;
    mutable std::shared_ptr<const StructureData> m_madeFromModel;
};

class EntityScope {
public:
    // Kernel references resolve to the part result's entities while they live and the result
    // does; instance paths walk the structure of the file it read.
    static EntityScope ofPart(const ResultData& part);
    // Instance paths walk the structure; kernel references resolve to nothing.
    static EntityScope ofStructure(std::shared_ptr<const StructureData> structure);

    // A reference that lives in the scope's model (a read-out's own data): handed out
    // without a copy, kept alive by the handle.
    QOBOstEntity entity(const model::EntityRef& inModel) const;
    // A reference made elsewhere, copied into the handle.
    QOBOstEntity ownEntity(model::EntityRef ref) const;
    // The structure instance paths walk (null for an empty scope).
    std::shared_ptr<const StructureData> structure() const;

private:
    std::shared_ptr<EntityScopeData> m_data;
};

// Builds and reads the entity classes, which keep their state private.
struct EntityAccess {
    static QOBOstEntity make(std::shared_ptr<const EntityScopeData> scope, std::shared_ptr<const model::EntityRef> ref);
    static const EntityScopeData* scopeOf(const QOBOstTeskEntity& entity);
    static const model::EntityRef* refOf(const QOBOstTeskEntity& entity);
    static const model::EntityRef* refOf(const IdentifiedEntity& entity);
    static void fill(QOBOstInstanceEntity& step, QOBOstInputPSInstance instance, QOBOstEntity below);
    static void fill(QOBOstTeskEntity& target, const QOBOstEntity& from);
    static void fill(IdentifiedEntity& target, const QOBOstEntity& from);
    static const std::shared_ptr<const EntityScopeData>& scopeOf(const QOBOstEntity& entity) { return entity.m_scope; }
    static const model::EntityRef* refOf(const QOBOstEntity& entity) { return entity.m_ref.get(); }
    static std::size_t depthOf(const QOBOstEntity& entity) { return entity.m_depth; }
    static std::size_t withinOf(const QOBOstEntity& entity) { return entity.m_within; }
    static QOBOstEntity deeper(const QOBOstEntity& entity, std::size_t within);
};

}  // namespace ostrel::quarn::detail
