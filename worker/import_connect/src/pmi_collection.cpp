/*
 * Picks the entities that carry PMI out of a list and appends them to the carriers. A body is
 * looked at together with its faces, edges and vertices, and each of these is added on its own.
 * Dimensions and captures are taken without a further test, groups and collections only when they
 * have a PMI attribute.
 */
#include "import_connect/pmi_import.h"
#include "ostrel/pmi/pmi_attributes.h"
#include "ostrel/pmi/pmi_entities.h"
#include "tesk/api_block.h"
#include "tesk/topology.h"

namespace zqk::ostrel::connect {
namespace {

// Faces, edges and vertices: the sub-entities of a body that carry PMI.
constexpr unsigned long kPmiCarrierTopology = 0x800402;

}  // namespace

// Stops at the first attribute of one of the six kinds; a null entity gives false.
bool hasPmiAttribute(const ENTITY* entity) {
    if (!entity) return false;
    for (const ATTRIB* a = entity->attrib(); a; a = a->next()) {
        if (is_ATTRIB_QOBXPMI_TEXT(a) || is_ATTRIB_QOBXPMI_ROUGHNESS(a) || is_ATTRIB_QOBXPMI_DATUM(a) ||
            is_ATTRIB_QOBXPMI_DATUM_TARGET(a) || is_ATTRIB_QOBXPMI_GEOM_TOL(a) || is_ATTRIB_QOBXPMI_FLAGNOTE(a)) {
            return true;
        }
    }
    return false;
}

void collectPmiEntities(const ENTITY_LIST& entities, ENTITY_LIST& carriers) {
    for (ENTITY* entity : entities) {
        if (is_BODY(entity)) {
            // The body is added before its parts are queried, so a failing query cannot lose it.
            if (hasPmiAttribute(entity)) carriers.add(entity);
            // A new list for each body keeps the parts of an earlier body from being tested again.
            ENTITY_LIST parts;
            const outcome result = api_block([&] { return api_get_entities(entity, parts, kPmiCarrierTopology, 0); });
            if (!result.ok()) continue;  // the body alone, as the kernel refused its parts
            for (ENTITY* part : parts) {
                if (hasPmiAttribute(part)) carriers.add(part);
            }
        } else if (is_QOBXPMI_DIMENSION(entity) || is_QOBXPMI_CAPTURE(entity)) {
            carriers.add(entity);
        } else if ((is_QOBGROUP(entity) || is_QOBCOLLECTION(entity)) && hasPmiAttribute(entity)) {
            carriers.add(entity);
        }
    }
}

}  // namespace zqk::ostrel::connect
