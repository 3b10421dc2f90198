#pragma once
// Set-up of the newer engine API bound to the kernel.
#include <cstddef>

// Stands in for the engine's system initialisation: while an instance lives, the engine is
// set up. Construction raises QOBOstTeskError (id ostrel::kSystemInitFailedId) when the
// kernel's modeller does not run on the calling thread, or when a test asked this
// construction to fail ("QOBOstTeskSystemInitGuard" in ostrel/test_hooks.h).
// Records for tests: the number of live guards and of constructions.
class QOBOstTeskSystemInitGuard {
public:
    QOBOstTeskSystemInitGuard();
    ~QOBOstTeskSystemInitGuard();
    QOBOstTeskSystemInitGuard(const QOBOstTeskSystemInitGuard&) = delete;
    QOBOstTeskSystemInitGuard& operator=(const QOBOstTeskSystemInitGuard&) = delete;

    // True while at least one guard lives.
    static bool IsInitialized();
};

namespace ostrel {
inline constexpr int kSystemInitFailedId = 1001;
}  // namespace ostrel
