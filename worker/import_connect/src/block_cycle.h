#pragma once
// Whether a product structure can be expanded: no block may reach itself through its
// references.
#include "zqk_api/exc/product_structure.h"

namespace zqk::ostrel::connect {

// True when some block reaches itself through the references of the blocks it references.
// A reference to an id without a block ends its path. Walks with a stack of its own, so a
// deep structure cannot exhaust the thread's stack.
bool hasReferenceCycle(const ExcProductStructure& structure);

}  // namespace zqk::ostrel::connect
