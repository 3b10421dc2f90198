/*
 * Answers an entity's optional id as wide text, or false with `id` left alone when the handle or
 * the id is empty.
 */
#include "entity_scope.h"
#include "ostrel/model/model.h"
#include "ostrel/quarn/identified_entity.h"
#include "wide_text.h"

namespace ostrel::quarn::detail {

bool IdentifiedEntity::GetID(QOBOstWString& id) const {
    const model::EntityRef* ref = EntityAccess::refOf(*this);
    if (ref == nullptr || !ref->id) return false;
    id = utf8ToWide(*ref->id);
    return true;
}

}  // namespace ostrel::quarn::detail
