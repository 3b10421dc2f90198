#pragma once
// The entity references of the visualization read-out: a PMI leaf's linked elements and a
// capture's bodies. They resolve as every read-out's entity references do.
#include "ostrel/quarn/misc_entity_iterator.h"

using QOBOstVisuEntityIter = QOBOstMiscEntityIterator;
