#pragma once
// The engine's multi-process spooler: converts a batch's parts away from the caller and hands
// them out as they are ready.
#include "ostrel/quarn/multi_process_batch_definition.h"

#include <cstdint>
#include <map>
#include <memory>

namespace ostrel::quarn::detail {
class SpoolerRun;
}  // namespace ostrel::quarn::detail

// Stands in for the engine's spooler. InitiateConversion starts a thread of the spooler's own
// that prepares the batch's unique references in order, a few ahead of the caller; it answers
// false (starting nothing) when the structure's script says the spooler cannot start
// (`spooler.canStart`) or no type was added. WaitForNextAvailableReference waits up to the
// given milliseconds for the next reference: 0 when every reference was handed out (or none
// was started), 1 when the next is not ready within the wait or the script holds it back
// (`spooler.waits`: that many "not ready" answers before the reference is handed out), 2 with
// the token filled. Both calls are journaled (the wait with the reference it handed out) and
// may fail as planned by a test or the script. The destructor stops and joins the thread.
class QOBOstMultiProcessSpoolerEx {
public:
    explicit QOBOstMultiProcessSpoolerEx(const QOBOstMultiProcessBatchDefinition& batch);
    ~QOBOstMultiProcessSpoolerEx();
    QOBOstMultiProcessSpoolerEx(const QOBOstMultiProcessSpoolerEx&) = delete;
    QOBOstMultiProcessSpoolerEx& operator=(const QOBOstMultiProcessSpoolerEx&) = delete;

    // Raises QOBOstTeskError (2006) for a structure that was never imported.
    bool InitiateConversion();
    int WaitForNextAvailableReference(QOBOstMultiProcessBatchDefinition::Token_t& token, int waitMs);

private:
    QOBOstMultiProcessBatchDefinition m_batch;
    std::unique_ptr<ostrel::quarn::detail::SpoolerRun> m_run;  // set once a conversion started
    bool m_initiated = false;
    bool m_canStart = false;
    std::map<std::uint32_t, std::uint32_t> m_notReadyOwed;  // per reference, "not ready" answers still to give
};
