#pragma once
// One IMPORT as its parent lives it: the command goes out, every exchange object of the
// stream is taken as it comes (a block geometry's buffer is taken over and removed once it
// has been looked at), the interruption flag is set when asked for, and the result closes it.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parent/import_arrival.h"
#include "parent/parent_session.h"
#include "zqk_api/command.h"
#include "zqk_api/exchange_object.h"
#include "zqk_api/result.h"

namespace parent {

struct ImportRunOptions {
    // Looked at between waits; once it is true and the worker has taken the command, the
    // interruption flag is set, and cleared again when the result has come.
    const std::atomic<bool>* interruptionWanted = nullptr;
    // Called on the calling thread for each object, in arrival order.
    std::function<void(const Arrival&)> onArrival;
    // Called on the calling thread with each object itself, in arrival order, before its arrival
    // is told; must not raise. A caller that keeps the object keeps a block geometry's buffer
    // until its last copy goes.
    std::function<void(const std::shared_ptr<zqk::IExchangeObject>&)> onObject;
    // No time limit: the run waits as long as the worker lives.
    std::optional<std::chrono::milliseconds> timeout;
    // After the result, objects still on their way are taken until none came for this long.
    std::chrono::milliseconds quietAfterResult{300};
};

struct ImportOutcome {
    // Nothing when the worker ended, or the time ran out, before it answered.
    std::optional<zqk::Result> result;
    std::vector<Arrival> arrivals;
    // The reader's message for each text of the stream that was no envelope.
    std::vector<std::string> unreadable;
    bool interruptionSet = false;
    // The out queue could not be read any more (the drain thread's failure).
    std::optional<std::wstring> drainError;
};

// The session has been started and has passed the handshake.
ImportOutcome runImport(ParentSession& session, const zqk::Command& command, const ImportRunOptions& options = {});

}  // namespace parent
