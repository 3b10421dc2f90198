#pragma once
// The exporters' receive loop on the main thread: the parent's exchange objects, each handed
// on as it arrives, until a stage-finished object (which is handed on too) ends the stream.
#include <functional>
#include <memory>

#include "zqk_api/exchange_object.h"

namespace zqk::exp {

// Waits 2000 ms at a time, without limit on empty waits; `checkStop` runs before each wait
// and raises to end the loop early. Logs "Received ExcStageFinished object, breaking loop."
// as it leaves, and writes the receive journal's line (receive_journal.h).
void receiveUntilStageFinished(const std::function<void()>& checkStop,
                               const std::function<void(const std::shared_ptr<IExchangeObject>&)>& process);

}  // namespace zqk::exp
