/*
 * Finds the kernel entity behind a handle. The scope's key and the body index lead to a body, and
 * the kind of the reference then selects the body itself, one of its faces, edges or vertices by
 * position, or its transform; a step that finds nothing answers null.
 */
#include "ostrel/quarn/tesk_entity.h"

#include "entity_scope.h"
#include "ostrel/model/model.h"
#include "part_entities.h"
#include "tesk/topology.h"

#include <algorithm>

using ostrel::quarn::detail::EntityAccess;

namespace {

template <class Kind>
ENTITY* at(const std::vector<Kind*>& elements, const std::optional<std::uint32_t>& index) {
    // With three elements the positions 0 to 2 are valid; 3 or an absent index gives null.
    if (!index || *index >= elements.size()) return nullptr;
    return elements[*index];
}

}  // namespace

ENTITY* QOBOstTeskEntity::GetTeskEntity() const {
    const ostrel::model::EntityRef* ref = EntityAccess::refOf(*this);
    const ostrel::quarn::detail::EntityScopeData* scope = EntityAccess::scopeOf(*this);
    if (ref == nullptr || scope == nullptr || scope->entityKey == 0 || !ref->body) return nullptr;
    ENTITY* found = ostrel::quarn::detail::part_entities::firstBodyEntity(scope->entityKey, *ref->body, is_BODY);
    if (found == nullptr) return nullptr;
    // The cast rests on is_BODY having been asked for above.
    const BODY* body = static_cast<const BODY*>(found);
    switch (ref->kernelKind) {
        case ostrel::model::BodyKernel: return found;
        case ostrel::model::FaceKernel: return at(body->faces(), ref->element);
        case ostrel::model::EdgeKernel: return at(body->edges(), ref->element);
        case ostrel::model::VertexKernel: return at(body->vertices(), ref->element);
        case ostrel::model::TransformKernel: return body->transform();
        default: return nullptr;
    }
}
