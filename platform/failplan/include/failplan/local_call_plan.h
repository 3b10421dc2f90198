#pragma once
// "Fail the nth call" for one call kept by one owner, typically one thread: no name, no lock,
// one planned failure at a time. Constant-initialised with a trivial destructor, so it can live
// in static thread-local storage on paths that must not pay for lazy construction.
#include <cstddef>

#include "failplan/failure_window.h"

namespace failplan {

class LocalCallPlan {
public:
    // Fails `times` consecutive calls, the first being the nth call from now (1 = the next).
    // Replaces the failure planned before; nth or times 0 plans none.
    constexpr void failCall(std::size_t nth, std::size_t times = 1) {
        window_ = FailureWindow::after(calls_, nth, times);
    }
    // Fails every call from the nth call from now on.
    constexpr void failCallsFrom(std::size_t nth) { window_ = FailureWindow::from(calls_, nth); }
    // Forgets the planned failure and the counts.
    constexpr void reset() { *this = LocalCallPlan{}; }

    // Counts one call; true when it must fail.
    constexpr bool checkpoint() {
        const bool fail = window_.covers(++calls_);
        failed_ += fail ? 1 : 0;
        return fail;
    }

    constexpr std::size_t callCount() const { return calls_; }
    constexpr std::size_t failedCount() const { return failed_; }

private:
    std::size_t calls_ = 0;
    std::size_t failed_ = 0;
    FailureWindow window_;
};

}  // namespace failplan
