#pragma once
// Vormx::UniquePtr: the owning holder of a singleton. It registers a destruction-request
// callback on its object, so a destruction requested from elsewhere clears the holder
// without deleting anything.
#include <cstdint>
#include <string>
#include <utility>

#include "ombrex/VormxReportError.h"
#include "ombrex/VormxSharedPtr.h"

namespace Vormx {

inline const std::string kStillOwnedText =
    "[Vormx - Pointer deletion]\nObject is still owned, deletion aborted (pointer not deleted, "
    "not set to nullptr)!\nIMPORTANT: Owners of shared objects should add a callback by calling "
    "\"AddDestructionRequestCB\" on the object and release their ownership when notified!\n";

template <class T>
class UniquePtr {
 public:
  UniquePtr() noexcept = default;
  explicit UniquePtr(T* object) { Reset(object); }
  UniquePtr(const UniquePtr&) = delete;
  UniquePtr& operator=(const UniquePtr&) = delete;
  // At unload: the held object's destruction is requested and it is deleted unless still
  // owned elsewhere; the holder is empty afterwards either way.
  ~UniquePtr() {
    if (_DestroyHeld()) ReportErrorNoThrow(kStillOwnedText);
  }

  // Replaces the held object. The old one is taken out first, so code that runs while it is
  // being destroyed sees an empty holder. An old object still owned elsewhere is reported
  // and left alive (its last owner's release frees it).
  void Reset(T* object = nullptr) {
    if (object == m_object) return;
    const bool stillOwned = _DestroyHeld();
    m_object = object;
    if (object) m_callbackId = object->AddDestructionRequestCB(&UniquePtr::_OnDestructionRequested, this, nullptr);
    if (stillOwned) ReportError(kStillOwnedText);
  }

  T* Get() const noexcept { return m_object; }
  T* operator->() const noexcept { return m_object; }  // callers check Get() first
  explicit operator bool() const noexcept { return m_object != nullptr; }
  std::uint32_t GetCallbackID() const noexcept { return m_callbackId; }

 private:
  // Requests the held object's destruction and deletes it unless it is still owned (then
  // true). The holder is empty from the first step on.
  bool _DestroyHeld() {
    T* object = std::exchange(m_object, nullptr);
    if (!object) return false;
    if (m_callbackId != 0) {
      object->RemoveDestructionRequestCB(m_callbackId);
      m_callbackId = 0;
    }
    object->RequestDestruction();
    if (object->IsOwned()) return true;
    delete static_cast<Vormx_BaseClass*>(object);  // the virtual destructor may be protected
    return false;
  }

  static void _OnDestructionRequested(Vormx_BaseClass*, void* holder) {
    auto* self = static_cast<UniquePtr*>(holder);
    self->m_callbackId = 0;
    self->m_object = nullptr;
  }

  std::uint32_t m_callbackId = 0;
  T* m_object = nullptr;
};

}  // namespace Vormx

// VormxDeclareHandles(VormxFoo) declares class VormxFoo with its handle types VormxFoo_sp
// and VormxFoo_up.
#define VormxDeclareHandles(ClassName)                \
  class ClassName;                                    \
  using ClassName##_sp = Vormx::SharedPtr<ClassName>; \
  using ClassName##_up = Vormx::UniquePtr<ClassName>
