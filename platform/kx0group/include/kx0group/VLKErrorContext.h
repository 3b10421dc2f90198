#pragma once
// Stand-in for the framework's error-context machinery around calls into client code:
// framework errors thrown as a counted handle (VLKError::ThrowSmartPtr), the catch-block
// prolog that takes the error out of the handle, Flush that releases it, and the
// compatibility context (QRMTkCompatCtx) opened around each call, whose Rethrow turns a
// framework error into a standard one.
// Records for tests: per calling thread, how many contexts were opened and closed, prologs,
// flushes and rethrows; process-wide, how many framework error objects are alive. Failure
// injection: the n-th following prolog on the calling thread throws a new framework error
// instead of answering.
#include <cstddef>
#include <memory>
#include <string>

#include "kx0group/VLKError.h"

// A framework error in flight. Copies share the error object; the error lives until the
// last copy is gone and Flush released it (or it was never taken by a prolog).
class VLKError::ThrowSmartPtr {
public:
    explicit ThrowSmartPtr(std::shared_ptr<VLKError> error) : error_(std::move(error)) {}
    VLKError* Get() const noexcept { return error_.get(); }
    const std::shared_ptr<VLKError>& Shared() const noexcept { return error_; }

private:
    std::shared_ptr<VLKError> error_;
};

// Throws a new framework error with `message` as VLKError::ThrowSmartPtr.
[[noreturn]] void VLKThrowError(const std::string& message);

class VLKXHContextCxx {
public:
    // Takes the error out of the thrown handle for the catch block: the caller now owns it
    // until Flush. The first two arguments (source file, line) are not used here.
    static VLKError* CatchBlockProlog(const char* file, int line, VLKError::ThrowSmartPtr& thrown);
};

// Releases an error taken by CatchBlockProlog; null does nothing.
void Flush(VLKError* error);

// The compatibility context around one call into client code: open from construction until
// Close (or destruction), closed once.
class QRMTkCompatCtx {
public:
    QRMTkCompatCtx();
    ~QRMTkCompatCtx();
    QRMTkCompatCtx(const QRMTkCompatCtx&) = delete;
    QRMTkCompatCtx& operator=(const QRMTkCompatCtx&) = delete;

    void Close() noexcept;
    bool IsOpen() const noexcept { return open_; }

    // Converts a framework error raised inside error handling: releases the handle and
    // throws std::runtime_error with the error's message.
    [[noreturn]] static void Rethrow(VLKError::ThrowSmartPtr& thrown);

private:
    bool open_ = true;
};

// Records of the error-context stand-in.
class VLKErrorContextRecords {
public:
    struct Counts {
        std::size_t contextsOpened = 0;
        std::size_t contextsClosed = 0;
        std::size_t prologs = 0;
        std::size_t flushes = 0;
        std::size_t rethrows = 0;
    };
    // What the calling thread did since its last Reset.
    static Counts ThisThread();
    // Framework error objects alive in the process (thrown and not yet released).
    static std::size_t ErrorsAlive();
    // The n-th following CatchBlockProlog on the calling thread throws a new framework error
    // with the text "error raised in catch block"; 0 clears it.
    static void FailNthCatchBlockProlog(unsigned n);
    // Clears the calling thread's counts and its armed failure.
    static void Reset();
};
