#pragma once
// Ctrl-C while an import runs: the handler only sets a flag; the import's loop sees it and
// sets the task's interruption flag.
#include <atomic>

namespace cli {

class InterruptionSignal {
public:
    // Catches SIGINT until destroyed; the earlier handler comes back then.
    InterruptionSignal();
    ~InterruptionSignal();
    InterruptionSignal(const InterruptionSignal&) = delete;
    InterruptionSignal& operator=(const InterruptionSignal&) = delete;

    static const std::atomic<bool>& requested();
};

}  // namespace cli
