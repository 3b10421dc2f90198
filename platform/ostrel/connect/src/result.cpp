/*
 * Folds one result into another: the first failure keeps its code and message, while criticity
 * rises to the higher of the two.
 */
#include "ostrel/connect/result.h"

QOBIResult& QOBIResult::operator&=(const QOBIResult& other) {
    if (IsSuccess() && !other.IsSuccess()) {
        m_code = other.m_code;
        m_message = other.m_message;
    }
    if (other.m_criticity > m_criticity) m_criticity = other.m_criticity;
    return *this;
}
