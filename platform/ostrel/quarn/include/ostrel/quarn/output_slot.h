#pragma once
// Where the handles of the engine's output data write.
#include <cstddef>
#include <memory>
#include <vector>

namespace ostrel::quarn::detail {

// One element of a list inside data that the owner keeps alive; copies of a handle write
// the same element. `get` raises QOBOstTeskError (ostrel::kInvalidRequestId) for a handle
// that was default-constructed.
template <class Element>
struct OutputSlot {
    std::shared_ptr<void> owner;
    std::vector<Element>* list = nullptr;
    std::size_t index = 0;

    Element& get() const;
};

}  // namespace ostrel::quarn::detail
