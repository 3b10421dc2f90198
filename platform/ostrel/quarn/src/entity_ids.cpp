// The ids of the part-level references that carry one.
#include "entity_scope.h"
#include "ostrel/model/model.h"
#include "ostrel/quarn/mfg_feature_entity.h"
#include "ostrel/quarn/visu_entity.h"
#include "wide_text.h"

using ostrel::quarn::detail::EntityAccess;

namespace {

bool idOf(const ostrel::model::EntityRef* ref, QOBOstWString& id) {
    if (ref == nullptr || !ref->id) return false;
    id = ostrel::quarn::utf8ToWide(*ref->id);
    return true;
}

}  // namespace

bool QOBOstVisuEntity::GetID(QOBOstWString& id) const { return idOf(EntityAccess::refOf(*this), id); }

bool QOBOstMfgFeatureEntity::GetID(QOBOstWString& id) const { return idOf(EntityAccess::refOf(*this), id); }
