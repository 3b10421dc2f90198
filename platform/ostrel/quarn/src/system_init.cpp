/*
 * Counts the live guards of the process and reports the system as initialised while there is at
 * least one. A constructor that throws has not counted yet and its destructor does not run, so the
 * number stays balanced.
 */
#include "ostrel/quarn/system_init.h"

#include "journal.h"
#include "kernel_state_journal.h"
#include "ostrel/quarn/tesk_error.h"
#include "ostrel/test_hooks.h"
#include "tesk/modeller.h"

#include <atomic>

namespace {
std::atomic<std::size_t> liveGuards{0};
}  // namespace

QOBOstTeskSystemInitGuard::QOBOstTeskSystemInitGuard() {
    if (ostrel::detail::shouldFail("QOBOstTeskSystemInitGuard")) {
        throw QOBOstTeskError(ostrel::kSystemInitFailedId, L"System initialisation", L"",
                              L"failure requested by a test");
    }
    if (!is_modeler_started()) {
        throw QOBOstTeskError(ostrel::kSystemInitFailedId, L"System initialisation",
                              L"Start the modeller before the engine", L"the kernel's modeller is not running");
    }
    ++liveGuards;
}

QOBOstTeskSystemInitGuard::~QOBOstTeskSystemInitGuard() {
    // Decrement and test are one atomic step: of two guards, the one that brings the count from 1
    // to 0 records the end.
    if (--liveGuards == 0) ostrel::quarn::journal::recordEnd("guard", ostrel::quarn::journal::writeKernelState);
}

bool QOBOstTeskSystemInitGuard::IsInitialized() { return liveGuards.load() != 0; }

std::size_t ostrel::testing::liveSystemInitGuards() { return liveGuards.load(); }
