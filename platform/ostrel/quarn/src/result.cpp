/*
 * Builds a failed result whose error id is not 0: a given 0 becomes kInjectedFailureId, while 7
 * stays 7.
 */
#include "ostrel/quarn/result.h"

#include "ostrel/quarn/tesk_error.h"

QOBOstResult QOBOstResult::Failure(int errorId, QOBOstWString message) {
    QOBOstResult result;
    // A failure never answers success's 0.
    result.m_errorId = errorId != 0 ? errorId : ostrel::kInjectedFailureId;
    result.m_message = std::move(message);
    return result;
}
