#include "core/utils/color_attributes.h"

#include <memory>

#include "tesk/api_block.h"
#include "tesk/attributes.h"
#include "tesk/entity.h"
#include "tesk/outcome.h"
#include "tesk/problems_list.h"
#include "tesk/topology.h"

namespace zqk {
namespace {

// Where a kernel error raised inside a body's block is said to have been caught.
constexpr const char* kCatchFile = "zqk_ost_utils";
constexpr int kCatchLine = 210;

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
        // A failed outcome goes to the kernel's problem list; the next body is handled all the same.
        problems_list_prop problems;
        const outcome result = api_block([entity]() -> outcome {
            try {
                removeColorAttributesOf(entity);
                ENTITY_LIST faces;
                check_outcome(api_get_faces(entity, faces));
                for (ENTITY* face : faces) {
                    removeColorAttributesOf(face);
                }
                return outcome();
            } catch (const tesk_interrupted&) {
                throw;  // leaves the function as a kernel error
            } catch (const tesk_exception& error) {
                return outcome(error.error_number(),
                               std::make_shared<const error_info_base>(
                                   error.error_number(), error.info().error_message(), kCatchFile, kCatchLine));
            }
        });
        problems.process_result(result, 1, 0);
    }
}

}  // namespace zqk
