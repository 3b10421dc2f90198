#pragma once
// VormxEventsEmitterImpl: local, in-process events. Per event name it keeps the tokens of
// its subscriptions; Publish calls every live subscriber of one name with one payload, on
// the publishing thread, outside the subscription lock. A thread that publishes an event on
// an emitter while it is already publishing that event there is refused silently.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ombrex/OmbrexExport.h"
#include "ombrex/VormxEventPayloadImpl.h"
#include "ombrex/VormxEventSubTokenImpl.h"
#include "ombrex/VormxEventTypes.h"
#include "ombrex/VormxBuild.h"
#include "ombrex/VormxPublishedEvents.h"
#include "vormwerkcore/VormxBaseImpl.h"

namespace Vormx::detail {
struct EmitterLiveness;  // how tokens reach their emitter; cleared first by its destructor
}

class OMBREX_API VormxEventsEmitterImpl : public VormxBaseImpl {
  VormxDeclareClass(VormxEventsEmitterImpl)

      public :
      // Empty handle when the token cannot be built (reported).
      VormxEventSubTokenImpl_sp Subscribe(const std::string& event, Vormx::EventCallback callback);
  // The token expires after its callback has returned normally once.
  VormxEventSubTokenImpl_sp SubscribeOnce(const std::string& event, Vormx::EventCallback callback);
  // Calls the live subscribers of `event` in subscription order. An empty payload handle
  // gives the callbacks a new payload naming this emitter; a payload naming no emitter is
  // made to name this one. A shareable emitter stays alive until Publish returns.
  void Publish(const std::string& event, const VormxEventPayloadImpl_sp& payload);
  // Whether `event` has a subscription that is not expired.
  bool IsListened(const std::string& event);

 protected:
  VormxEventsEmitterImpl();
  // Expires every token still live, so tokens that outlive the emitter never reach it.
  ~VormxEventsEmitterImpl() override;

 private:
  using TokenList = std::vector<VormxEventSubTokenImpl_sp>;

  VormxEventSubTokenImpl_sp _SubscribeInternal(const std::string& event, Vormx::EventCallback callback, bool once);
  void _RemoveToken(const std::string& event, unsigned long index);
  // Runs one subscriber inside the three error guards; true when it returned normally. A
  // helper of Publish only, not exported.
  [[gnu::visibility("hidden")]] bool _CallSubscriber(const std::string& event, const Vormx::EventCallback& callback,
                                                     const VormxEventPayloadImpl_sp& payload);
  static Vormx::PublishedEventsTable& _GetCurrentlyPublishedEvents();

  std::mutex m_subscriptionLock;
  std::atomic<std::uint32_t> m_subscriptionCounter{0};
  Vormx::HashTable<std::string, TokenList> m_subscriptions;
  std::shared_ptr<Vormx::detail::EmitterLiveness> m_liveness;
};
