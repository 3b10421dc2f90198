/*
 * Walks a shared, constant list of texts. m_next is a position counted from one, so Next() must
 * succeed before Current() gives an entry; outside the list Current() gives an empty text.
 */
#include "ostrel/quarn/wstring_iterator.h"

QOBOstWStringIterator::QOBOstWStringIterator(std::vector<QOBOstWString> texts)
    : m_texts(std::make_shared<const std::vector<QOBOstWString>>(std::move(texts))) {}

bool QOBOstWStringIterator::Next() {
    // Counting stops at size + 1, so calls after the end keep answering false.
    if (!m_texts || m_next > m_texts->size()) return false;
    ++m_next;
    return m_next <= m_texts->size();
}

QOBOstWString QOBOstWStringIterator::Current() const {
    return m_texts && m_next >= 1 && m_next <= m_texts->size() ? (*m_texts)[m_next - 1] : QOBOstWString();
}
