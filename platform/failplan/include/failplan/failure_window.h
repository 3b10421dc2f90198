#pragma once
// The calls one planned failure covers, by call number (the first call counted is 1).
#include <cstddef>
#include <limits>

namespace failplan {

struct FailureWindow {
    static constexpr std::size_t kOpenEnded = std::numeric_limits<std::size_t>::max();

    std::size_t first = 0;  // 0: the window covers no call
    std::size_t last = 0;   // inclusive; kOpenEnded for every call from `first` on

    // `times` consecutive calls, the first being the nth call after `callsSoFar` (1 = the next).
    // nth or times 0 covers nothing. Sums that would overflow stay open-ended.
    static constexpr FailureWindow after(std::size_t callsSoFar, std::size_t nth, std::size_t times) {
        if (nth == 0 || times == 0 || nth > kOpenEnded - callsSoFar) {
            return {};
        }
        const std::size_t start = callsSoFar + nth;
        const std::size_t end = times - 1 > kOpenEnded - start ? kOpenEnded : start + (times - 1);
        return {start, end};
    }
    // Every call from the nth after `callsSoFar` on.
    static constexpr FailureWindow from(std::size_t callsSoFar, std::size_t nth) {
        return after(callsSoFar, nth, kOpenEnded);
    }

    constexpr bool covers(std::size_t call) const { return first != 0 && call >= first && call <= last; }
    // True once no call after `call` can fall inside.
    constexpr bool spentBy(std::size_t call) const { return first == 0 || call >= last; }
};

}  // namespace failplan
