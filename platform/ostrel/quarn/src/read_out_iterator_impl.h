/*
 * Walks a vector in the model and builds a handle for the element it stands on. Next has to be
 * called before the first Current, which gives an empty handle before the start, past the end or
 * without a vector.
 */
#pragma once
// The read-out iterators' members; each element's source instantiates its iterator.
#include "ostrel/quarn/read_out_iterator.h"
#include "read_out_source.h"

template <class Handle, class Element>
QOBOstReadOutIterator<Handle, Element>::QOBOstReadOutIterator(
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source, const std::vector<Element>* elements)
    : m_source(std::move(source)), m_elements(elements) {}

template <class Handle, class Element>
bool QOBOstReadOutIterator<Handle, Element>::Next() {
    if (m_elements == nullptr || m_next > m_elements->size()) return false;
    // m_next is the current element's index plus 1. With two elements it goes 1, 2, 3; at 3 the
    // walk is over and further calls leave it there.
    ++m_next;
    return m_next <= m_elements->size();
}

template <class Handle, class Element>
Handle QOBOstReadOutIterator<Handle, Element>::Current() const {
    if (m_elements == nullptr || m_next == 0 || m_next > m_elements->size()) return Handle();
    return Handle(m_source, (*m_elements)[m_next - 1]);
}
