#include "core/utils/color_attributes.h"

#include "tesk/api_block.h"
#include "tesk/attributes.h"
#include "tesk/entity.h"
#include "tesk/outcome.h"
#include "tesk/topology.h"

namespace zqk {
namespace {

bool isColorAttribute(const ENTITY* attribute) {
    return is_ATTRIB_RGB(attribute) || is_ATTRIB_COL(attribute) || is_ATTRIB_RENDER(attribute);
}

void removeColorAttributesOf(ENTITY* entity) {
    ATTRIB* attribute = entity->attrib();
    while (attribute != nullptr) {
        ATTRIB* const following = attribute->next();  // read before the attribute is lost
        if (isColorAttribute(attribute)) {
            attribute->lose();
        }
        attribute = following;
    }
}

}  // namespace

void removeColorAttributes(ENTITY_LIST& list) {
    list.init();
    for (ENTITY* entity = list.first(); entity != nullptr; entity = list.next()) {
        if (!is_BODY(entity)) {
            continue;  // not stopping here: the bodies after it still need their colours removed
        }
        // A failed outcome stays with the block; the next body is handled all the same.
        api_block([entity] {
            removeColorAttributesOf(entity);
            ENTITY_LIST faces;
            check_outcome(api_get_faces(entity, faces));
            for (ENTITY* face : faces) {
                removeColorAttributesOf(face);
            }
        });
    }
}

}  // namespace zqk
