/*
 * Answers whether an entity is a body that carries the workplane attribute as an integer attribute
 * of value 1; null gives false.
 */
#include "zqk_api/workplane_entity.h"

#include "tesk/attributes.h"
#include "tesk/topology.h"

namespace zqk {

bool isWorkplaneEntity(const ENTITY* entity) {
    if (!entity || !is_BODY(entity)) return false;
    ATTRIB_GEN_NAME* attribute = nullptr;
    if (!api_find_named_attribute(entity, kWorkplaneAttributeName, attribute).ok() || !attribute) return false;
    const auto* integer = dynamic_cast<const ATTRIB_GEN_INTEGER*>(attribute);
    return integer && integer->value() == 1;
}

}  // namespace zqk
