#pragma once
// Stand-in for the framework's reference-counted base class of the communication core:
// counting, shareability, destruction requests with callbacks, and the exact-type record.
// README.md states the destruction-request contract. It records the number of live objects
// and can be told to refuse the n-th callback registration or to fail the n-th allocation
// (VormxBaseClassTesting).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "vormwerkcore/VormxTypeID.h"

class Vormx_BaseClass;

using VormxDestructionRequestCB = void (*)(Vormx_BaseClass* object, void* userData);
using VormxUserDataDeleter = void (*)(void* userData);

namespace Vormx {
struct ExactTypeAccess;  // defined by the communication core
}

class Vormx_BaseClass {
 public:
  static void* operator new(std::size_t size);
  static void operator delete(void* memory) noexcept;

  Vormx_BaseClass();
  Vormx_BaseClass(const Vormx_BaseClass&) = delete;
  Vormx_BaseClass& operator=(const Vormx_BaseClass&) = delete;
  virtual ~Vormx_BaseClass();

  // Called once, first thing in the first RequestDestruction.
  virtual void _OnDestructionRequestBegin() {}

  void _Incref() noexcept;
  void _Decref() noexcept;
  // Gives the object its control block with `references` references; false when it had one.
  bool _InitCtrlBlock(std::uint32_t references);
  bool IsShareable() const noexcept;
  bool IsDestroying() const noexcept;
  bool IsOwned() const noexcept;
  std::uint32_t GetRefCount() const noexcept;

  void RequestDestruction();
  std::uint32_t AddDestructionRequestCB(VormxDestructionRequestCB callback, void* userData,
                                        VormxUserDataDeleter deleter);
  bool RemoveDestructionRequestCB(std::uint32_t id);

  // The object with one more reference, or null when not shareable or destroying.
  Vormx_BaseClass* _GetSharedPtrFromBase() noexcept;

  const VormxExactType* _GetExactType() const noexcept { return m_exactType; }

  static std::size_t GetLiveCount() noexcept;

 protected:
  virtual void _SetExactType() {}
  void _StoreExactType(const VormxExactType* record) noexcept { m_exactType = record; }

 private:
  friend struct Vormx::ExactTypeAccess;

  enum class Mode : std::uint8_t { None, Shared, Holder };
  struct Callback {
    std::uint32_t id;
    VormxDestructionRequestCB callback;
    void* userData;
    VormxUserDataDeleter deleter;
  };

  void _RunDestructionRequest();
  void _OnLastRelease() noexcept;

  std::atomic<std::uint32_t> m_refs{0};
  std::atomic<Mode> m_mode{Mode::None};
  std::atomic<bool> m_destroying{false};
  std::atomic<bool> m_requestRunning{false};
  std::atomic<bool> m_releasePending{false};
  const VormxExactType* m_exactType = nullptr;
  mutable std::mutex m_callbacksMutex;
  std::vector<Callback> m_callbacks;
  std::uint32_t m_nextCallbackId = 1;
};

// Failure injection and records for tests of code built on Vormx_BaseClass.
class VormxBaseClassTesting {
 public:
  // The n-th following AddDestructionRequestCB of any object returns 0 (n >= 1).
  static void FailAddDestructionRequestCB(unsigned n);
  // The n-th following allocation of any object (operator new) throws std::bad_alloc (n >= 1).
  static void FailAllocation(unsigned n);
  static void Reset();
};
