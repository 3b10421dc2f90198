/*
 * Stands for one subscription and holds its callback until it expires, by Unsubscribe, by the
 * emitter or after a one-time call. m_lock guards the callbacks, which are called and destroyed
 * outside it.
 */
#include "ombrex/VormxEventSubTokenImpl.h"

#include <utility>

VormxEventSubTokenImpl::VormxEventSubTokenImpl(const std::string& event, unsigned long index,
                                               Vormx::EventCallback callback, Vormx::RemoveTokenCallback removeCallback,
                                               bool once)
    : m_event(event),
      m_index(index),
      m_once(once),
      m_callback(std::move(callback)),
      m_removeCallback(std::move(removeCallback)) {}

VormxEventSubTokenImpl::~VormxEventSubTokenImpl() = default;

void VormxEventSubTokenImpl::Unsubscribe() {
  if (m_expired.load()) return;
  Vormx::RemoveTokenCallback remove;
  std::string event;
  unsigned long index = 0;
  Vormx::EventCallback dropped;  // the subscriber's callable dies outside the token lock
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // Another thread may have expired the token before the lock was taken.
    if (m_expired.load()) return;
    remove = m_removeCallback;
    event = m_event;
    index = m_index;
    dropped = std::move(m_callback);
    m_callback.Reset();
  }
  // Must run unlocked: the emitter's removal calls _Expire on this token, which takes the same
  // non-recursive mutex.
  if (remove) remove(event, index);
  _Expire();
}

void VormxEventSubTokenImpl::_Expire() {
  // The exchange lets only one caller clean up.
  if (m_expired.exchange(true)) return;
  Vormx::EventCallback callback;
  Vormx::RemoveTokenCallback removeCallback;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    callback = std::move(m_callback);
    removeCallback = std::move(m_removeCallback);
    m_callback.Reset();
    m_removeCallback.Reset();
  }
}

void VormxEventSubTokenImpl::ExpireIfOnce() {
  if (m_once) _Expire();
}

bool VormxEventSubTokenImpl::TryGetCallbackCopy(Vormx::EventCallback& out) const {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_expired.load() || !m_callback) return false;
  // A copy lets the publisher call it unlocked, even during an Unsubscribe.
  out = m_callback;
  return true;
}

unsigned long VormxEventSubTokenImpl::GetIndex() const { return m_index; }

bool VormxEventSubTokenImpl::IsOnce() const { return m_once; }
