#include "interruption_signal.h"

#include <signal.h>

namespace cli {
namespace {

std::atomic<bool> g_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler may only touch a lock-free flag");

struct sigaction g_previousInterrupt;

extern "C" void onInterruption(int) { g_requested.store(true); }

}  // namespace

InterruptionSignal::InterruptionSignal() {
    g_requested.store(false);
    struct sigaction action {};
    action.sa_handler = &onInterruption;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &g_previousInterrupt);
}

InterruptionSignal::~InterruptionSignal() { ::sigaction(SIGINT, &g_previousInterrupt, nullptr); }

const std::atomic<bool>& InterruptionSignal::requested() { return g_requested; }

}  // namespace cli
