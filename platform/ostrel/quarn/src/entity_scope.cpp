/*
 * Makes entity handles that carry a shared scope and a shared reference, so both outlive the
 * result they came from. The scope supplies the structure for instance paths, either the one given
 * or one built from the part's model on first need. EntityAccess then moves this state between the
 * handle classes.
 */
#include "entity_scope.h"

#include "ostrel/model/model.h"
#include "ostrel/quarn/identified_entity.h"
#include "ostrel/quarn/instance_entity.h"
#include "ostrel/quarn/tesk_entity.h"
#include "result_data.h"
#include "structure_data.h"

namespace ostrel::quarn::detail {
namespace {

// A structure over a part result's own file, for its instance paths only: no script, no
// documents, no missing files.
std::shared_ptr<const StructureData> structureOfModel(std::shared_ptr<const model::Model> model) {
    auto data = std::make_shared<StructureData>();
    data->model = std::move(model);
    const std::vector<model::Reference>& references = data->model->structure.references;
    // Maps a reference's id to its position, as instances name their target by id; for a repeated
    // id the first position stays.
    for (std::size_t i = 0; i < references.size(); ++i) data->indexById.emplace(references[i].id, i);
    return data;
}

}  // namespace

std::shared_ptr<const StructureData> EntityScopeData::sharedStructure() const {
    if (given) return given;
    if (!model) return nullptr;
    // Handles share the scope across threads, so call_once builds the structure a single time and
    // makes the others wait for it.
    std::call_once(m_made, [this] { m_madeFromModel = structureOfModel(model); });
    return m_madeFromModel;
}

EntityScope EntityScope::ofPart(const ResultData& part) {
    EntityScope scope;
    scope.m_data = std::make_shared<EntityScopeData>();
    scope.m_data->model = part.model;
    scope.m_data->entityKey = part.entityKey;
    scope.m_data->given = part.structure;
    return scope;
}

// A null structure still gives a usable scope: handles can be made with ownEntity, but structure()
// answers null and instance paths lead nowhere.
EntityScope EntityScope::ofStructure(std::shared_ptr<const StructureData> structure) {
    EntityScope scope;
    scope.m_data = std::make_shared<EntityScopeData>();
    if (structure) scope.m_data->model = structure->model;
    scope.m_data->given = std::move(structure);
    return scope;
}

// The aliasing pointer owns the model but points at `inModel`, so the reference must lie inside
// this scope's model; one from elsewhere could dangle. The scope must not be empty, since m_data
// is dereferenced.
QOBOstEntity EntityScope::entity(const model::EntityRef& inModel) const {
    return EntityAccess::make(m_data, std::shared_ptr<const model::EntityRef>(m_data->model, &inModel));
}

QOBOstEntity EntityScope::ownEntity(model::EntityRef ref) const {
    return EntityAccess::make(m_data, std::make_shared<const model::EntityRef>(std::move(ref)));
}

std::shared_ptr<const StructureData> EntityScope::structure() const {
    return m_data ? m_data->sharedStructure() : nullptr;
}

QOBOstEntity EntityAccess::make(std::shared_ptr<const EntityScopeData> scope,
                                std::shared_ptr<const model::EntityRef> ref) {
    QOBOstEntity entity;
    entity.m_scope = std::move(scope);
    entity.m_ref = std::move(ref);
    return entity;
}

// Works on a copy, so the entity the caller holds keeps its own depth and can be walked again.
QOBOstEntity EntityAccess::deeper(const QOBOstEntity& entity, std::size_t within) {
    QOBOstEntity below = entity;
    ++below.m_depth;
    below.m_within = within;
    return below;
}

const EntityScopeData* EntityAccess::scopeOf(const QOBOstTeskEntity& entity) { return entity.m_scope.get(); }
const model::EntityRef* EntityAccess::refOf(const QOBOstTeskEntity& entity) { return entity.m_ref.get(); }
const model::EntityRef* EntityAccess::refOf(const IdentifiedEntity& entity) { return entity.m_ref.get(); }

void EntityAccess::fill(QOBOstInstanceEntity& step, QOBOstInputPSInstance instance, QOBOstEntity below) {
    step.m_instance = std::move(instance);
    step.m_entity = std::move(below);
}

void EntityAccess::fill(QOBOstTeskEntity& target, const QOBOstEntity& from) {
    target.m_scope = from.m_scope;
    target.m_ref = from.m_ref;
}

// Takes no scope along, unlike the kernel entity above: an identified entity needs just its
// reference to answer its id.
void EntityAccess::fill(IdentifiedEntity& target, const QOBOstEntity& from) { target.m_ref = from.m_ref; }

}  // namespace ostrel::quarn::detail
