/*
 * Walks an entity reference down its instance path, one step per call, until the part-level entity
 * can be taken. The handle's depth says how many path steps are done and m_within which
 * reference's instances hold the next one. Failed steps and type mismatches answer false and leave
 * the out-value alone.
 */
#include "ostrel/quarn/entity.h"

#include "entity_scope.h"
#include "ostrel/model/model.h"
#include "ostrel/quarn/instance_entity.h"
#include "ostrel/quarn/mfg_feature_entity.h"
#include "ostrel/quarn/tesk_entity.h"
#include "ostrel/quarn/visu_entity.h"
#include "structure_data.h"

using ostrel::quarn::detail::EntityAccess;
using ostrel::quarn::detail::StructureData;

QOBOstEntityType QOBOstEntity::GetEntityType() const {
    return m_ref ? static_cast<QOBOstEntityType>(m_ref->type) : QOBOstEntityType::Unknown;
}

// An m_within outside the references selects the roots. For the path outer, inner, leaf, with
// references 1, 2, 3 at indexes 0, 1, 2: "outer" is found among the roots and leads to index 0,
// "inner" there leads to index 1, "leaf" to index 2, and depth 3 ends the path.
bool QOBOstEntity::GetInstanceEntity(QOBOstInstanceEntity& instance) const {
    if (!m_ref || m_depth >= m_ref->instancePath.size()) return false;
    const StructureData* structure = m_scope->structure();
    if (structure == nullptr) return false;
    const ostrel::model::Structure& model = structure->model->structure;
    const std::vector<ostrel::model::Instance>& candidates = m_within < model.references.size()
                                                                 ? model.references[m_within].instances
                                                                 : model.roots;
    const std::string& persistentId = m_ref->instancePath[m_depth];
    for (const ostrel::model::Instance& candidate : candidates) {
        if (candidate.persistentId != persistentId) continue;
        // The structure is the scope's, which the handles keep alive; instance handles need
        // it shared, so they share the scope's ownership of it.
        const std::shared_ptr<const StructureData> shared(m_scope, structure);
        EntityAccess::fill(instance, StructureData::instanceOf(shared, candidate),
                           EntityAccess::deeper(*this, structure->indexById.at(candidate.target)));
        return true;
    }
    return false;
}

// The whole path must be walked first; a reference with an empty path is at part level from the
// start, as depth 0 equals its size.
bool QOBOstEntity::atPartLevel(QOBOstEntityType type) const {
    return m_ref && GetEntityType() == type && m_depth == m_ref->instancePath.size();
}

bool QOBOstEntity::GetPartEntity(QOBOstTeskEntity& entity) const {
    if (!atPartLevel(QOBOstEntityType::Tesk)) return false;
    EntityAccess::fill(entity, *this);
    return true;
}

bool QOBOstEntity::GetPartEntity(QOBOstVisuEntity& entity) const {
    if (!atPartLevel(QOBOstEntityType::Visu)) return false;
    EntityAccess::fill(entity, *this);
    return true;
}

bool QOBOstEntity::GetPartEntity(QOBOstMfgFeatureEntity& entity) const {
    if (!atPartLevel(QOBOstEntityType::MfgFeature)) return false;
    EntityAccess::fill(entity, *this);
    return true;
}
