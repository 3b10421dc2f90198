#pragma once
// The stream an EXPORT sends back of what an import received: every object in arrival order
// but the stage ends (each block geometry in a fresh buffer of its own, handed over with its
// envelope), then one closing stage-finished object.
#include <memory>
#include <vector>

#include "parent/export_run.h"
#include "zqk_api/exchange_object.h"

namespace parent {

// Copies the geometry through the kernel on the calling thread (starting its modeller there for
// the while); a geometry whose buffer no longer restores is left out.
ExportStream receivedStream(const std::vector<std::shared_ptr<zqk::IExchangeObject>>& received);

}  // namespace parent
