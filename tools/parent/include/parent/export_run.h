#pragma once
// One EXPORT as its parent lives it: the command goes out, the stream's envelopes follow on
// the in queue while the parent watches for the result and for the worker's end (so an early
// result never leaves it blocked on a full queue), what the worker sends back is gathered,
// and the result closes it. After a failure the envelopes the worker left in the in queue are
// taken back, their geometry buffers taken over and removed, so the next command starts on
// an empty queue.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zqk_api/exchange_object.h"
#include "zqk_api/result.h"

namespace parent {

// One envelope of the stream: a record (its envelope is written just before it goes, so a
// record never sent keeps its geometry buffer), or a text sent as it is.
struct StreamItem {
    std::shared_ptr<zqk::IExchangeObject> object;
    std::wstring text;  // used when there is no object
};
using ExportStream = std::vector<StreamItem>;

struct ExportRunOptions {
    // Looked at between steps; once true, the interruption flag is set, and cleared again
    // when the result has come.
    const std::atomic<bool>* interruptionWanted = nullptr;
    // No time limit: the run waits as long as the worker lives.
    std::optional<std::chrono::milliseconds> timeout;
    // After the result, objects still on their way are taken until none came for this long.
    std::chrono::milliseconds quietAfterResult{300};
    // Called on the calling thread when more envelopes went into the in queue (envelopes
    // sent, envelopes of the stream), and once more at the end when the count changed since.
    std::function<void(std::size_t, std::size_t)> onSent;
};

struct ExportOutcome {
    // Nothing when the worker ended, or the time ran out, before it answered.
    std::optional<zqk::Result> result;
    // What the worker sent back, in arrival order.
    std::vector<std::shared_ptr<zqk::IExchangeObject>> received;
    // The reader's message for each text from the worker that was no envelope.
    std::vector<std::string> unreadable;
    // Envelopes that went into the in queue, and those of them taken back after a failure.
    std::size_t sent = 0;
    std::size_t takenBack = 0;
    bool interruptionSet = false;
    // The out queue could not be read any more (the drain thread's failure).
    std::optional<std::wstring> drainError;
};

}  // namespace parent
