#pragma once
// What every handle of the visualization output holds: the data it was handed out by and the
// element of that data it writes.
#include <memory>

namespace ostrel::quarn::detail {

struct VisuOutputTree;
struct VisuOutputAccess;

// A light handle: copies write the same element, and what is written shows in the data at
// once. A default-constructed handle belongs to no data; its calls raise QOBOstTeskError
// (ostrel::kInvalidRequestId).
template <class Element>
class VisuOutputHandle {
public:
    VisuOutputHandle() = default;
    VisuOutputHandle(std::shared_ptr<VisuOutputTree> tree, Element* element)
        : m_tree(std::move(tree)), m_element(element) {}

protected:
    friend struct VisuOutputAccess;
    std::shared_ptr<VisuOutputTree> m_tree;
    Element* m_element = nullptr;
};

}  // namespace ostrel::quarn::detail
