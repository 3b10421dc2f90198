/*
 * Guards and records a policy's option writes: beforeWrite raises when a test planned a failure
 * for the options call, or for export options leaves the call to runExportCall, and journalWrite
 * passes the values to the journal.
 */
#include "ostrel/quarn/policy.h"

#include "export_call.h"
#include "journal.h"
#include "ostrel/quarn/tesk_error.h"

void QOBOstPolicy::beforeWrite(bool exportOptions) {
    static ostrel::quarn::detail::Call call("QOBOstPolicy::SetOptions");
    if (exportOptions) {
        ostrel::quarn::detail::runExportCall(call);
    } else if (ostrel::detail::shouldFail(call.site)) {
        throw QOBOstTeskError(ostrel::kInjectedFailureId, L"QOBOstPolicy::SetOptions", L"",
                              L"failure requested by a test");
    }
}

void QOBOstPolicy::journalWrite(std::string_view className, const std::vector<ostrel::OptionValue>& values) {
    ostrel::quarn::journal::recordOptionWrite(className, values);
}
