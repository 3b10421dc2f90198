#pragma once
// What the engine's writers answer.
#include "ostrel/quarn/wstring.h"

// Stands in for the engine's call result: success, or a failure with an error id and a
// message. The writers answer success, or a failure when a script asks for one
// (`failedResult`); every other failure of theirs is raised as QOBOstTeskError.
class QOBOstResult {
public:
    QOBOstResult() = default;
    static QOBOstResult Failure(int errorId, QOBOstWString message);

    bool IsSuccess() const { return m_errorId == 0; }
    bool IsFailure() const { return !IsSuccess(); }
    // 0 for success.
    int GetErrorId() const { return m_errorId; }
    const QOBOstWString& GetMessage() const { return m_message; }

private:
    int m_errorId = 0;
    QOBOstWString m_message;
};
