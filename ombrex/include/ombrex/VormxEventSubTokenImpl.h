#pragma once
// VormxEventSubTokenImpl: one subscription, held by its subscriber. Through it the
// subscriber unsubscribes; the emitter expires it after a one-shot call and when it goes
// away. Expired is for good, and expiring empties both callbacks.
#include <atomic>
#include <mutex>
#include <string>

#include "ombrex/OmbrexExport.h"
#include "ombrex/VormxEventTypes.h"
#include "ombrex/VormxBuild.h"
#include "vormwerkcore/VormxBaseImpl.h"

class OMBREX_API VormxEventSubTokenImpl : public VormxBaseImpl {
  VormxDeclareClass(VormxEventSubTokenImpl)

      public :
      // Detaches from the emitter and expires the token. A second call, or a call after the
      // emitter is gone, does nothing.
      void Unsubscribe();
  void ExpireIfOnce();
  // Copies the callback into `out` (replacing what it held) unless the token is expired or
  // has no callback (then false).
  bool TryGetCallbackCopy(Vormx::EventCallback& out) const;
  unsigned long GetIndex() const;
  bool IsOnce() const;

 protected:
  ~VormxEventSubTokenImpl() override;

 private:
  friend class VormxEventsEmitterImpl;

  VormxEventSubTokenImpl(const std::string& event, unsigned long index, Vormx::EventCallback callback,
                         Vormx::RemoveTokenCallback removeCallback, bool once);
  void _Expire();
  bool _IsExpired() const noexcept { return m_expired.load(); }

  mutable std::mutex m_lock;
  std::string m_event;
  unsigned long m_index;
  bool m_once;
  Vormx::EventCallback m_callback;
  Vormx::RemoveTokenCallback m_removeCallback;
  std::atomic<bool> m_expired{false};
};
