#pragma once
// A product structure whose blocks reach themselves through their references cannot be
// built as a tree of models: the check runs before anything is built.
#include <cstdint>
#include <optional>

#include "zqk_api/exc/product_structure.h"

namespace zqk::exp {

// The id of a block that reaches itself, or nothing when every walk from the roots ends.
// References to ids the structure does not hold end their walk. The walk is iterative, so a
// deep tree costs heap, not stack.
std::optional<std::uint64_t> findCyclicBlock(const ExcProductStructure& structure);

// Raises std::runtime_error naming the block (id and name) when the structure is cyclic.
void requireAcyclicStructure(const ExcProductStructure& structure);

}  // namespace zqk::exp
