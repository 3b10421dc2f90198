/*
 * Turns incoming call requests into calls on the communication manager and sends the outcome back
 * through the reply function. The handler first takes the process-wide recursive mutex or gives up
 * when the gate closes, then Serve parses the arguments and dispatches by kind. Results arrive
 * through a callback that converts them to a success or failure outcome.
 */
#include "ombrex/VormxRemoteCallsBridge.h"

#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "ombrex/VormxCommunicationManagerImpl.h"
#include "vormwerkcore/VormxJSON.h"

namespace Vormx {

// Being recursive, the mutex lets a call made on the serving thread lock it again without
// deadlock.
std::recursive_mutex& RemoteCallsMutex() noexcept {
  static std::recursive_mutex mutex;
  return mutex;
}

namespace {

NB::CallOutcome OutcomeOf(const VormxRemoteFuncCallResultImpl_sp& result) {
  if (!result) return NB::CallOutcome::Failure(kNoResultText);
  if (result->IsSuccess()) return NB::CallOutcome::Success(result->GetCallResult().Stringify());
  std::string message;
  for (const std::string& error : result->GetErrors()) {
    // The separator goes in only once there is text, so the errors "a" and "b" become two lines
    // with no blank line before them.
    if (!message.empty()) message += "\n";
    message += error;
  }
  return NB::CallOutcome::Failure(message);
}

std::string NotFoundText(const NB::CallRequest& request) {
  switch (request.kind) {
    case NB::CallKind::ObjectFunction:
      return "No remote object '" + request.objectID + "' in namespace '" + request.scope + "'";
    case NB::CallKind::RemoteFunction:
      return "No remote function '" + request.function + "' in namespace '" + request.scope + "'";
    case NB::CallKind::LibraryFunction: break;
  }
  return "No function '" + request.function + "' in library '" + request.scope + "'";
}

void Serve(const NB::CallRequest& request, const NB::CallReply& reply) {
  VormxJSONValue parsed;
  // The arguments must be a JSON object; valid JSON of another shape, such as [1], is refused with
  // the same failure as text that does not parse.
  if (!VormxJSONValue::Parse(request.arguments, parsed) || !parsed.GetObject()) {
    reply(NB::CallOutcome::Failure(kArgumentsNotObjectText));
    return;
  }
  // Refers into parsed, so it is valid only until Serve returns, whereas the callback holds its
  // own copy of reply and can outlive this call.
  const VormxJSONObject& arguments = *parsed.GetObject();
  // The reply may go now, later from another thread, or never (the seam then answers).
  const RemoteFuncResultCallback callback = [reply](const VormxRemoteFuncCallResultImpl_sp& result) {
    reply(OutcomeOf(result));
  };
  using Manager = VormxCommunicationManagerImpl;
  bool dispatched = false;
  switch (request.kind) {
    case NB::CallKind::ObjectFunction:
      dispatched =
          Manager::TryCallRemoteObjectFunc(request.scope, request.objectID, request.function, callback, arguments);
      break;
    case NB::CallKind::RemoteFunction:
      dispatched = Manager::TryCallRemoteFunction(request.scope, request.function, callback, arguments);
      break;
    case NB::CallKind::LibraryFunction:
      dispatched = Manager::TryCallLibraryFunction(request.scope, request.function, callback, arguments);
      break;
  }
  if (!dispatched) reply(NB::CallOutcome::Failure(NotFoundText(request)));
}

}  // namespace

// The handler shares ownership of the gate, so the gate can still be read however long the handler
// is kept.
NB::CallHandler MakeRemoteCallsHandler(std::shared_ptr<RemoteCallsGate> gate) {
  return [gate = std::move(gate)](const NB::CallRequest& request, const NB::CallReply& reply) {
    // Polled rather than waited for, so a destructor that holds the lock while it stops the
    // hypervisor is not kept waiting by this call.
    std::unique_lock<std::recursive_mutex> lock(RemoteCallsMutex(), std::try_to_lock);
    // The condition also protects try_lock, which throws if this lock object already owns the
    // mutex.
    while (!lock.owns_lock() && !gate->IsClosed()) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      lock.try_lock();
    }
    // Tested even when the lock was won, because the gate may have closed while this thread was
    // waiting. From here the lock is held until Serve returns.
    if (gate->IsClosed()) {
      reply(NB::CallOutcome::Failure(kManagerClosingText));
      return;
    }
    Serve(request, reply);
  };
}

}  // namespace Vormx
