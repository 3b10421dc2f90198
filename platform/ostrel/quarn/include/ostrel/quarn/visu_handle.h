#pragma once
// What every handle of the visualization read-out holds: the element of the read model it
// stands for, and the source that keeps that model alive.
#include <memory>

namespace ostrel::quarn::detail {

struct ReadOutSource;

// A default-constructed handle is empty: its getters answer false, empty texts, zero counts
// and empty iterators.
template <class Element>
class VisuHandle {
public:
    VisuHandle() = default;
    VisuHandle(std::shared_ptr<const ReadOutSource> source, const Element& element)
        : m_source(std::move(source)), m_element(&element) {}

protected:
    std::shared_ptr<const ReadOutSource> m_source;
    const Element* m_element = nullptr;
};

}  // namespace ostrel::quarn::detail
