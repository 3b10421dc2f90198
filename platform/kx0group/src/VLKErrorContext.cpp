/*
 * Follows a framework error from throw to release and counts the steps per thread. The prolog of a
 * catch block stores a second owner in TakenErrors, so the raw pointer it returns outlives the
 * thrown handle; Flush drops that owner. Flush must run on the thread that ran the prolog, since
 * the table is thread-local.
 */
#include "kx0group/VLKErrorContext.h"

#include <atomic>
#include <type_traits>
#include <unordered_map>

#include "failplan/local_call_plan.h"

namespace {

std::atomic<std::size_t> g_errorsAlive{0};

// Counted around every call into client code, so kept trivial and in static TLS: no lazy
// construction and no TLS lookup call on that path.
struct ThreadCounts {
    VLKErrorContextRecords::Counts counts;
    failplan::LocalCallPlan prologFailures;
};
static_assert(std::is_trivially_destructible_v<ThreadCounts>);
thread_local ThreadCounts t_counts __attribute__((tls_model("initial-exec")));

ThreadCounts& Records() { return t_counts; }

// Errors taken by a prolog on this thread and not yet flushed, keyed by address.
std::unordered_map<VLKError*, std::shared_ptr<VLKError>>& TakenErrors() {
    thread_local std::unordered_map<VLKError*, std::shared_ptr<VLKError>> taken;
    return taken;
}

std::shared_ptr<VLKError> MakeCountedError(const std::string& message) {
    g_errorsAlive.fetch_add(1);
    // The deleter lowers the count when the last owner lets go, so ErrorsAlive also includes
    // errors waiting for a Flush.
    return std::shared_ptr<VLKError>(new VLKError(message), [](VLKError* error) {
        delete error;
        g_errorsAlive.fetch_sub(1);
    });
}

}  // namespace

void VLKThrowError(const std::string& message) { throw VLKError::ThrowSmartPtr(MakeCountedError(message)); }

VLKError* VLKXHContextCxx::CatchBlockProlog(const char*, int, VLKError::ThrowSmartPtr& thrown) {
    ThreadCounts& records = Records();
    ++records.counts.prologs;
    // Raised before the error is taken, so a planned failure leaves no entry to flush, though the
    // prolog has been counted.
    if (records.prologFailures.checkpoint()) VLKThrowError("error raised in catch block");
    VLKError* error = thrown.Get();
    // A second prolog for the same error adds no entry, so one Flush releases it.
    if (error) TakenErrors().emplace(error, thrown.Shared());
    return error;
}

void Flush(VLKError* error) {
    ++Records().counts.flushes;
    if (error) TakenErrors().erase(error);
}

QRMTkCompatCtx::QRMTkCompatCtx() { ++Records().counts.contextsOpened; }

QRMTkCompatCtx::~QRMTkCompatCtx() { Close(); }

void QRMTkCompatCtx::Close() noexcept {
    // Makes Close repeatable: an explicit Close followed by the destructor counts one closed
    // context.
    if (!open_) return;
    open_ = false;
    ++Records().counts.contextsClosed;
}

void QRMTkCompatCtx::Rethrow(VLKError::ThrowSmartPtr& thrown) {
    ++Records().counts.rethrows;
    // Copied first, because the next step may drop the last owner and with it the text behind
    // what().
    const std::string message = thrown.Get() ? thrown.Get()->what() : "framework error";
    thrown = VLKError::ThrowSmartPtr(nullptr);
    throw std::runtime_error(message);
}

VLKErrorContextRecords::Counts VLKErrorContextRecords::ThisThread() { return Records().counts; }
std::size_t VLKErrorContextRecords::ErrorsAlive() { return g_errorsAlive.load(); }
void VLKErrorContextRecords::FailNthCatchBlockProlog(unsigned n) { Records().prologFailures.failCall(n); }
void VLKErrorContextRecords::Reset() {
    ThreadCounts& records = Records();
    // Clears this thread's counts only; errors still held stay in TakenErrors and in ErrorsAlive.
    records.counts = Counts{};
    records.prologFailures.reset();
}
