/*
 * Stores the error's texts and builds what() from the id alone, as in "engine error 7".
 */
#include "ostrel/quarn/tesk_error.h"

QOBOstTeskError::QOBOstTeskError(int errorId, QOBOstWString request, QOBOstWString advice, QOBOstWString diagnostic)
    : m_errorId(errorId),
      m_request(std::move(request)),
      m_advice(std::move(advice)),
      m_diagnostic(std::move(diagnostic)),
      m_what("engine error " + std::to_string(errorId)) {}
