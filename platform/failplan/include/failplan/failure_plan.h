#pragma once
// "Fail the nth call of X": a plan of injected failures keyed by call name, for the stand-ins
// of outside libraries. Each stand-in passes a checkpoint with its own call names at the top
// of every call it lets tests fail; the checkpoint counts the call and tells whether (and with
// what payload) it must fail. Thread-safe: calls may be counted on any thread while a test arms
// the plan. A checkpoint by name costs one map lookup under a mutex; a call site passed often
// finds its site once and then costs one atomic count while nothing is planned for it, on a
// counter of the calling thread's own stripe, so threads passing one site do not queue on it.
#include <any>
#include <array>
#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "failplan/failure_window.h"

namespace failplan {

class FailurePlan {
    struct PlannedFailure {
        FailureWindow window;
        std::any payload;
    };

public:
    // One call's record. Records live as long as the plan (reset() zeroes them), so a call
    // site may keep a reference to its own.
    class Site {
        friend class FailurePlan;
        struct alignas(64) Stripe {
            std::atomic<std::size_t> calls{0};
        };
        static constexpr std::size_t kStripes = 16;
        std::array<Stripe, kStripes> stripes;  // the call count is their sum
        std::size_t calls() const;
        void countOne();
        void zero();
        std::atomic<bool> armed{false};  // planned is not empty; the plans are read under the mutex
        std::size_t failed = 0;
        std::vector<PlannedFailure> planned;  // in arming order
    };

    // Fails `times` consecutive calls of `call`, the first being the nth call from now
    // (1 = the next); nth or times 0 plans nothing. Adds to the failures already planned for
    // `call` (cancel(call) first to replace them); a call several plans cover fails once,
    // with the payload armed last.
    void failCall(std::string_view call, std::size_t nth = 1, std::size_t times = 1, std::any payload = {});
    // Fails every call of `call` from the nth call from now on, until cancelled.
    void failCallsFrom(std::string_view call, std::size_t nth = 1, std::any payload = {});
    // Forgets the failures planned for `call`; its counts stay.
    void cancel(std::string_view call);
    // Forgets every planned failure; counts stay.
    void cancelAll();
    // Forgets planned failures and counts.
    void reset();

    // Counts one call of `call`. Answers the payload of the failure planned for it (an empty
    // std::any when armed without one), or nothing when the call must go on.
    std::optional<std::any> checkpoint(std::string_view call);
    // The same for a site found once with site().
    std::optional<std::any> checkpoint(Site& site);
    // The record of `call`, made on first use.
    Site& site(std::string_view call);

    // Calls counted since the last reset(), failed ones included.
    std::size_t callCount(std::string_view call) const;
    // Calls the plan failed since the last reset().
    std::size_t failedCount(std::string_view call) const;

private:
    void plan(std::string_view call, std::size_t nth, std::size_t times, std::any payload);
    Site& recordOf(std::string_view call);  // under the mutex; made on first use
    const Site* find(std::string_view call) const;
    std::optional<std::any> count(Site& site);  // under the mutex
    static void disarm(Site& site);

    mutable std::mutex mutex_;
    std::map<std::string, Site, std::less<>> records_;
};

}  // namespace failplan
