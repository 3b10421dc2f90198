#include "import_quarn/importer.h"
#include "ostrel/quarn/tesk_system.h"

#include <utility>

namespace zqk::ostrel::quarn {

void IImporter::releasePendingEntities() {
    for (;;) {
        ENTITY_LIST entities;
        {
            // Never held while the kernel releases: converters queue lists meanwhile.
            std::lock_guard lock(pendingEntityListsMutex);
            if (pendingEntityLists.empty()) return;
            entities = std::move(pendingEntityLists.front());
            pendingEntityLists.pop();
        }
        // Freed addresses come back for later parts, which must not inherit these numbers.
        entityConverter.forgetEntities(entities);
        QOBOstTeskSystem::ReleasePartEntities(entities);
    }
}

}  // namespace zqk::ostrel::quarn
