#pragma once
// The iterators of the engine's read-outs (misc data and what it holds).
#include <cstddef>
#include <memory>
#include <vector>

namespace ostrel::quarn::detail {
struct ReadOutSource;
}  // namespace ostrel::quarn::detail

// Stands in for the engine's read-out iterators: it starts before the first element; Next
// moves on and answers whether there is one, Current gives it (an empty handle before the
// first Next and past the end). Copies iterate on their own over the same elements, which
// live while the iterator or a handle it gave does.
template <class Handle, class Element>
class QOBOstReadOutIterator {
public:
    QOBOstReadOutIterator() = default;
    QOBOstReadOutIterator(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                          const std::vector<Element>* elements);

    bool Next();
    Handle Current() const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const std::vector<Element>* m_elements = nullptr;
    std::size_t m_next = 0;  // one past the current element; 0 before the first
};
