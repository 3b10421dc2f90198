#pragma once
// A forward iterator over engine texts.
#include "ostrel/quarn/wstring.h"

#include <cstddef>
#include <memory>
#include <vector>

// Stands in for the engine's text iterators: it starts before the first element; Next moves on
// and answers whether there is an element, Current gives it (an empty text before the first
// Next or past the end). Copies iterate on their own over the same texts.
class QOBOstWStringIterator {
public:
    QOBOstWStringIterator() = default;
    explicit QOBOstWStringIterator(std::vector<QOBOstWString> texts);

    bool Next();
    QOBOstWString Current() const;

private:
    std::shared_ptr<const std::vector<QOBOstWString>> m_texts;
    std::size_t m_next = 0;  // one past the current element; 0 before the first
};
