#pragma once
// The bridge from the WebSocket hypervisor's call seam to the communication manager's
// dispatch. The hypervisor hands calls to it one at a time on its dispatch thread; the
// bridge runs each under RemoteCallsMutex(), so server-side code on other threads that
// registers, removes or publishes while the hypervisor serves takes that same lock around
// its manager operations, the manager's destruction included: the destructor then runs
// between two calls, and a call still waiting for the lock gives up with kManagerClosingText.
#include <atomic>
#include <memory>
#include <mutex>

#include "nimbrel/Call.h"
#include "ombrex/OmbrexExport.h"

namespace Vormx {

// The lock that serialises the manager's operations with the calls served over WebSocket.
OMBREX_API std::recursive_mutex& RemoteCallsMutex() noexcept;

// Closed by the manager's destructor: a call still waiting for the lock then gives up.
class RemoteCallsGate {
 public:
  void Close() noexcept { m_closed.store(true); }
  bool IsClosed() const noexcept { return m_closed.load(); }

 private:
  std::atomic<bool> m_closed{false};
};

inline constexpr const char* kManagerClosingText = "The communication manager is shutting down";
inline constexpr const char* kArgumentsNotObjectText = "The call arguments are not a JSON object";
inline constexpr const char* kNoResultText = "The call gave no result";

// The call handler for a manager's hypervisor context.
OMBREX_API NB::CallHandler MakeRemoteCallsHandler(std::shared_ptr<RemoteCallsGate> gate);

}  // namespace Vormx
