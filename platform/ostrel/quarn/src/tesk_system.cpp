/*
 * Releases a list's part entities and empties it, counting the entries beforehand because the
 * journal records both numbers.
 */
#include "ostrel/quarn/tesk_system.h"

#include "journal.h"
#include "part_entities.h"
#include "tesk/entity.h"

void QOBOstTeskSystem::ReleasePartEntities(ENTITY_LIST& entities) {
    const std::size_t listed = entities.count();
    const std::size_t released = ostrel::quarn::detail::part_entities::release(entities);
    entities.clear();
    ostrel::quarn::journal::recordRelease(listed, released);
}
