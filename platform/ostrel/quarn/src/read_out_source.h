#pragma once
// What the read-outs' handles share: the result or structure whose model they read,
// kept alive while any handle lives, and counted as one read-out.
#include "entity_scope.h"
#include "live_counts.h"
#include "result_data.h"
#include "structure_data.h"

#include <memory>
#include <string>

namespace ostrel::model {
struct PmiData;
}  // namespace ostrel::model

namespace ostrel::quarn::detail {

struct ReadOutSource {
    live::Counted<live::readOuts> counted;
    std::shared_ptr<const ResultData> result;        // a part's misc data
    std::shared_ptr<const StructureData> structure;  // the structure's, a reference's, an instance's
    EntityScope entities;                            // a part's: what its entity references resolve against
    const model::PmiData* pmi = nullptr;             // a PMI read-out's: where ids are looked up
};

// The element a handle stands for; raises the invalid-request error for an empty handle.
template <class Element>
const Element& elementOf(const Element* element, const char* call) {
    if (element == nullptr) raiseInvalid(call, "the read-out handle is empty");
    return *element;
}

}  // namespace ostrel::quarn::detail
