#pragma once
// A part's materials as the older API hands them out: per material a collection marked as a
// material group (group type 7) with the material's wide name, listing the part's bodies and
// one property entity per property (narrow name, real value, narrow unit).
#include <vector>

class ENTITY;

namespace ostrel::model {
struct Material;
}

namespace ostrel::connect::detail {

// Appends the collections and their property entities to `out`.
void addMaterialEntities(const std::vector<model::Material>& materials, const std::vector<ENTITY*>& bodies,
                         std::vector<ENTITY*>& out);

}  // namespace ostrel::connect::detail
