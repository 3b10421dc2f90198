#pragma once
// Walking the read-outs' iterators in tests.
#include <gtest/gtest.h>

#include <cstddef>

namespace quarn_test {

// The handle of the element at the index (from 0); fails the test when the iterator ends first.
template <class Iterator>
auto nth(Iterator iterator, std::size_t index) {
    for (std::size_t i = 0; i <= index; ++i) EXPECT_TRUE(iterator.Next()) << "element " << i;
    return iterator.Current();
}

template <class Iterator>
std::size_t countOf(Iterator iterator) {
    std::size_t count = 0;
    while (iterator.Next()) ++count;
    return count;
}

}  // namespace quarn_test
