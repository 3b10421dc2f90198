#pragma once
// The checks that need the whole structure: unique ids, instances that point at existing
// references, no assembly that contains itself, the depth limit, part data of known ids.
#include <cstddef>
#include <string>
#include <unordered_map>

#include "ostrel/model/model.h"

namespace ostrel::model::detail {

// Raises ModelError; `offsets` tells where the objects named by path begin.
void checkStructure(const Model& model, const std::unordered_map<std::string, std::size_t>& offsets);

}  // namespace ostrel::model::detail
