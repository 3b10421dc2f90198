/*
 * Counts calls by name and holds chosen ones by sleeping on the calling thread. delayCall plans a
 * delay against a future count; holdIfPlanned raises the count, takes out the delays that match it
 * and sleeps. Counts and plans share one object under one mutex.
 */
#include "call_delays.h"

#include "ostrel/test_delays.h"

#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace ostrel::detail {
namespace {

struct PlannedDelay {
    std::size_t atCall;  // the call's count that is held
    std::uint32_t delayMs;
};

struct CallDelays {
    std::mutex lock;
    std::map<std::string, std::size_t, std::less<>> counts;
    std::map<std::string, std::vector<PlannedDelay>, std::less<>> planned;
};

CallDelays& callDelays() {
    static CallDelays delays;
    return delays;
}

}  // namespace

void holdIfPlanned(const char* call) {
    std::uint32_t delayMs = 0;
    {
        CallDelays& delays = callDelays();
        const std::lock_guard guard(delays.lock);
        const std::size_t count = ++delays.counts[call];
        const auto planned = delays.planned.find(call);
        if (planned == delays.planned.end()) return;
        // A delay is removed once reached, and delays planned for the same call add up: 100 and 50
        // hold it for 150 ms.
        std::erase_if(planned->second, [&](const PlannedDelay& delay) {
            if (delay.atCall != count) return false;
            delayMs += delay.delayMs;
            return true;
        });
    }
    // The lock is released by now, so other threads' calls go on during the sleep.
    if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
}

}  // namespace ostrel::detail

namespace ostrel::testing {

void delayCall(const std::string& call, std::size_t nth, std::uint32_t delayMs) {
    auto& delays = ostrel::detail::callDelays();
    const std::lock_guard guard(delays.lock);
    // With 3 calls counted so far, nth 1 holds the fourth.
    delays.planned[call].push_back({delays.counts[call] + nth, delayMs});
}

void clearDelays() {
    auto& delays = ostrel::detail::callDelays();
    const std::lock_guard guard(delays.lock);
    delays.planned.clear();
}

}  // namespace ostrel::testing
