/*
 * Implements an intrusively counted object whose end has two steps: a destruction request that
 * runs the registered callbacks, then the delete. In Shared mode the last _Decref makes the
 * request itself if none was made and then deletes. In Holder mode a count of zero frees nothing
 * until a request has been made, and without a control block it frees nothing at all. Process-wide
 * atomics count live objects and arm failures for tests.
 */
#include "vormwerkcore/Vormx_BaseClass.h"

#include <new>

namespace {
std::atomic<std::size_t> g_liveObjects{0};
std::atomic<unsigned> g_failAddCallbackIn{0};  // 0: no failure armed
std::atomic<unsigned> g_failAllocationIn{0};   // 0: no failure armed

// Counts one call down an armed countdown; true for the call that reaches it.
bool CountdownFires(std::atomic<unsigned>& countdown) {
  unsigned armed = countdown.load();
  while (armed != 0) {
    // A failed exchange reloads armed and tries again. Armed with 2, the first call lowers it to 1
    // and returns false, the second lowers it to 0 and returns true, and later calls find it
    // disarmed.
    if (countdown.compare_exchange_weak(armed, armed - 1)) return armed == 1;
  }
  return false;
}

bool AddCallbackFails() { return CountdownFires(g_failAddCallbackIn); }
}  // namespace

void* Vormx_BaseClass::operator new(std::size_t size) {
  if (CountdownFires(g_failAllocationIn)) throw std::bad_alloc();
  return ::operator new(size);
}
void Vormx_BaseClass::operator delete(void* memory) noexcept { ::operator delete(memory); }

Vormx_BaseClass::Vormx_BaseClass() { g_liveObjects.fetch_add(1); }

Vormx_BaseClass::~Vormx_BaseClass() {
  // Callbacks still registered here are not called; only their deleters run. Swapping the list out
  // first keeps the mutex free while they do.
  std::vector<Callback> remaining;
  {
    std::lock_guard<std::mutex> lock(m_callbacksMutex);
    remaining.swap(m_callbacks);
  }
  for (const Callback& entry : remaining)
    if (entry.deleter) entry.deleter(entry.userData);
  g_liveObjects.fetch_sub(1);
}

void Vormx_BaseClass::_Incref() noexcept { m_refs.fetch_add(1, std::memory_order_relaxed); }

void Vormx_BaseClass::_Decref() noexcept {
  // The acquire-release order makes the other owners' earlier writes visible to the thread that
  // takes the count from 1 to 0 and may delete.
  if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) _OnLastRelease();
}

void Vormx_BaseClass::_OnLastRelease() noexcept {
  const Mode mode = m_mode.load();
  if (mode == Mode::None) return;
  if (mode == Mode::Holder && !m_destroying.load()) return;  // its holder owns it
  // A callback may drop the last reference while _RunDestructionRequest is still looping over this
  // object, so the release is only noted here.
  if (m_requestRunning.load()) {
    m_releasePending.store(true);
    return;
  }
  if (!m_destroying.load()) _RunDestructionRequest();
  // A callback of the request may have taken a new reference; the object then lives until that one
  // is released.
  if (m_refs.load() == 0) delete this;
}

bool Vormx_BaseClass::_InitCtrlBlock(std::uint32_t references) {
  Mode expected = Mode::None;
  // Only the first call sets the mode: 2 references give Shared, 0 gives Holder. A later call
  // returns false and leaves the count as it is.
  if (!m_mode.compare_exchange_strong(expected, references > 0 ? Mode::Shared : Mode::Holder)) return false;
  m_refs.store(references);
  return true;
}

bool Vormx_BaseClass::IsShareable() const noexcept { return m_mode.load() != Mode::None; }
bool Vormx_BaseClass::IsDestroying() const noexcept { return m_destroying.load(); }
bool Vormx_BaseClass::IsOwned() const noexcept { return m_refs.load() > 0; }
std::uint32_t Vormx_BaseClass::GetRefCount() const noexcept { return m_refs.load(); }

void Vormx_BaseClass::RequestDestruction() {
  if (m_destroying.load()) return;
  _RunDestructionRequest();
  // Completes a release that came during the callbacks. No member may be touched after this
  // delete.
  if (m_mode.load() == Mode::Shared && m_releasePending.exchange(false) && m_refs.load() == 0) delete this;
}

void Vormx_BaseClass::_RunDestructionRequest() {
  if (m_destroying.exchange(true)) return;
  m_requestRunning.store(true);
  _OnDestructionRequestBegin();
  for (;;) {
    // Callbacks are taken from the front one at a time, so one that runs can still remove a later
    // one. It is called with the mutex free because RemoveDestructionRequestCB locks the same
    // mutex.
    Callback next;
    {
      std::lock_guard<std::mutex> lock(m_callbacksMutex);
      if (m_callbacks.empty()) break;
      next = m_callbacks.front();
      m_callbacks.erase(m_callbacks.begin());
    }
    next.callback(this, next.userData);
    if (next.deleter) next.deleter(next.userData);
  }
  m_requestRunning.store(false);
}

std::uint32_t Vormx_BaseClass::AddDestructionRequestCB(VormxDestructionRequestCB callback, void* userData,
                                                       VormxUserDataDeleter deleter) {
  // 0 means refused: nothing is stored and the deleter is not called, so userData stays with the
  // caller. An armed test failure counts only calls that pass the first two checks.
  if (!callback || m_destroying.load() || AddCallbackFails()) return 0;
  std::lock_guard<std::mutex> lock(m_callbacksMutex);
  const std::uint32_t id = m_nextCallbackId++;
  m_callbacks.push_back(Callback{id, callback, userData, deleter});
  return id;
}

bool Vormx_BaseClass::RemoveDestructionRequestCB(std::uint32_t id) {
  if (id == 0) return false;
  Callback removed{};
  {
    std::lock_guard<std::mutex> lock(m_callbacksMutex);
    auto it = m_callbacks.begin();
    while (it != m_callbacks.end() && it->id != id) ++it;
    if (it == m_callbacks.end()) return false;
    removed = *it;
    m_callbacks.erase(it);
  }
  // Runs after the lock is released, so the deleter may itself use this object's callback methods.
  if (removed.deleter) removed.deleter(removed.userData);
  return true;
}

Vormx_BaseClass* Vormx_BaseClass::_GetSharedPtrFromBase() noexcept {
  // A non-null result carries a new reference, which the caller has to give back with _Decref.
  if (!IsShareable() || IsDestroying()) return nullptr;
  _Incref();
  return this;
}

std::size_t Vormx_BaseClass::GetLiveCount() noexcept { return g_liveObjects.load(); }

void VormxBaseClassTesting::FailAddDestructionRequestCB(unsigned n) { g_failAddCallbackIn.store(n); }
void VormxBaseClassTesting::FailAllocation(unsigned n) { g_failAllocationIn.store(n); }
void VormxBaseClassTesting::Reset() {
  g_failAddCallbackIn.store(0);
  g_failAllocationIn.store(0);
}
