#pragma once
#include "ostrel/quarn/wstring.h"

#include <exception>
#include <string>

// Stands in for the error the newer engine API raises: an id and three wide texts (the
// request that failed, an advice, a diagnostic), any of them possibly empty.
class QOBOstTeskError : public std::exception {
public:
    QOBOstTeskError(int errorId, QOBOstWString request = {}, QOBOstWString advice = {}, QOBOstWString diagnostic = {});

    int GetErrorId() const { return m_errorId; }
    const QOBOstWString& GetRequest() const { return m_request; }
    const QOBOstWString& GetAdvice() const { return m_advice; }
    const QOBOstWString& GetDiagnostic() const { return m_diagnostic; }
    // A short narrow text ("engine error <id>"); callers build their own text from the parts.
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int m_errorId;
    QOBOstWString m_request;
    QOBOstWString m_advice;
    QOBOstWString m_diagnostic;
    std::string m_what;
};

namespace ostrel {
// A failure the document's script or a test planned (ostrel/test_hooks.h); a scripted failure
// carries the script's own id instead.
inline constexpr int kInjectedFailureId = 2004;
// The progress callback asked the engine to stop.
inline constexpr int kAbortedId = 2005;
// A structure, reference or instance asked for something it does not have (an index past
// the end, an unknown id, a handle without a structure), or visualization output that cannot
// be drawn (an index outside its points, a count that cannot be, a float that is not finite).
inline constexpr int kInvalidRequestId = 2006;
// The kernel refused the part's data (a corrupt kernel file, no modeller on the thread); the
// diagnostic names the body's JSON path and the kernel's error.
inline constexpr int kKernelFailureId = 2007;
// An output reference was made under an id its structure already has.
inline constexpr int kIdInUseId = 2008;
// A writer could not write its target; the diagnostic is the system's text naming the path.
inline constexpr int kWriteFailedId = 2009;
// A writer refused what it was given: an assembly that contains itself, one deeper than a
// file holds, a value a file cannot hold.
inline constexpr int kExportRefusedId = 2010;
// The writers' script file that OSTREL_STANDIN_EXPORT_SCRIPT names does not read.
inline constexpr int kExportScriptUnreadableId = 2011;
}  // namespace ostrel
