#pragma once
// The per-thread table of events being published: emitter → names of the events it is
// publishing on this thread. A thread gets its table the first time it asks for it and
// releases it when it ends.
#include "ombrex/OmbrexExport.h"
#include "ombrex/VormxHashTable.h"
#include "ombrex/VormxModuleObjects.h"

namespace Vormx {

using PublishedEventsTable =
    HashTable<const void*, EventNamesSet, Hash<const void*, void>, std::equal_to<const void*>, 80>;

OMBREX_API PublishedEventsTable& CurrentThreadPublishedEvents();

// Number of per-thread tables alive in the process (a record for tests).
OMBREX_API std::size_t PublishedEventsTablesAlive() noexcept;

}  // namespace Vormx
