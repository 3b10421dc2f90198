#pragma once
// A part's PMI as the older API leaves it on kernel entities: each annotation an attribute of
// the PMI library on its carrier, dimensions and captures entities of their own, names and
// ids named attributes.
#include <vector>

class ENTITY;

namespace ostrel::model {
struct PmiData;
}

namespace ostrel::connect::detail {

// `bodies` holds the part's restored body per model body (null where none restored).
// Appends the entities made (groups, collections, dimensions, captures) to `out`.
void addPmiEntities(const model::PmiData& pmi, const std::vector<ENTITY*>& bodies, std::vector<ENTITY*>& out);

}  // namespace ostrel::connect::detail
