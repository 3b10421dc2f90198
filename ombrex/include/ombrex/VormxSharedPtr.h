#pragma once
// Vormx::SharedPtr: the intrusive shared pointer over Vormx_BaseClass objects (the count
// lives in the object), the exact-type cast, and VormxDeclareClass, which gives a class its
// exact-type record and GetSharedPtr.
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "ombrex/VormxReportError.h"
#include "vormwerkcore/Vormx_BaseClass.h"

namespace Vormx {

inline constexpr const char* kNullSharedPtrText = "[Vormx - Shared Ptr]\nDereferencing a null shared pointer!";
inline constexpr const char* kNonShareableText =
    "[Vormx - SharedPtr] Constructing a SharedPtr from a non-shareable object.\n"
    "Declare the class with VormxDeclareClass.";

// Thrown, after the report, by a member access through an empty SharedPtr when errors are
// only logged: the access is skipped, since there is no object to reach.
class NullSharedPtrAccess : public std::logic_error {
 public:
  NullSharedPtrAccess() : std::logic_error(kNullSharedPtrText) {}
};

// Tag: take over a reference the caller already holds, without incrementing.
struct AdoptRef {};

template <class T>
class SharedPtr {
 public:
  using element_type = T;

  SharedPtr() noexcept = default;
  SharedPtr(std::nullptr_t) noexcept {}
  // Validating construction: a non-shareable object is refused (reported, stays empty).
  explicit SharedPtr(T* object) noexcept {
    if (!object) return;
    if (!object->IsShareable()) {
      ReportErrorNoThrow(kNonShareableText);
      return;
    }
    object->_Incref();
    m_object = object;
  }
  SharedPtr(T* object, AdoptRef) noexcept : m_object(object) {}
  SharedPtr(const SharedPtr& other) noexcept : m_object(other.m_object) {
    if (m_object) m_object->_Incref();
  }
  SharedPtr(SharedPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
  template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
  SharedPtr(const SharedPtr<U>& other) noexcept : m_object(other.Get()) {
    if (m_object) m_object->_Incref();
  }
  template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
  SharedPtr(SharedPtr<U>&& other) noexcept : m_object(other.Release()) {}
  ~SharedPtr() {
    if (m_object) m_object->_Decref();
  }

  SharedPtr& operator=(SharedPtr other) noexcept {
    std::swap(m_object, other.m_object);
    return *this;
  }

  // Member access and dereference report an empty pointer, every time.
  T* operator->() const { return &_Checked(); }
  T& operator*() const { return _Checked(); }

  T* Get() const noexcept { return m_object; }
  explicit operator bool() const noexcept { return m_object != nullptr; }
  void Reset() noexcept { SharedPtr().Swap(*this); }
  void Swap(SharedPtr& other) noexcept { std::swap(m_object, other.m_object); }
  // Gives up the reference to the caller.
  T* Release() noexcept { return std::exchange(m_object, nullptr); }

  template <class U>
  friend bool operator==(const SharedPtr& a, const SharedPtr<U>& b) noexcept {
    return a.Get() == b.Get();
  }
  friend bool operator==(const SharedPtr& a, std::nullptr_t) noexcept { return !a.m_object; }

 private:
  T& _Checked() const {
    if (!m_object) {
      ReportError(kNullSharedPtrText);
      throw NullSharedPtrAccess();
    }
    return *m_object;
  }

  T* m_object = nullptr;
};

// Access of the core to the protected exact-type hook of the outside base class.
struct ExactTypeAccess {
  static void SetExactType(Vormx_BaseClass& object) { object._SetExactType(); }
};

// The object as a SharedPtr of exactly T, with a new reference; empty when the source is
// empty or the object's exact type is not T (a base class never matches a derived object).
template <class T, class U>
SharedPtr<T> ExactCast(const SharedPtr<U>& source) {
  U* object = source.Get();
  if (!object) return {};
  if (!object->_GetExactType()) ExactTypeAccess::SetExactType(*object);
  const VormxExactType* record = object->_GetExactType();
  if (!record || record->id != T::_GetClassExactType().id) return {};
  object->_Incref();
  if constexpr (std::is_base_of_v<U, T>)
    return SharedPtr<T>(static_cast<T*>(object), AdoptRef{});
  else
    return SharedPtr<T>(dynamic_cast<T*>(object), AdoptRef{});
}

// The factories (VormxBuild.h); classes declared with VormxDeclareClass befriend them, so
// their constructors can stay protected.
template <class T, class... Args>
SharedPtr<T> BuildSharedPtr(Args&&... args);
template <class T, class... Args>
T* BuildPtr(Args&&... args);

// GetSharedPtr of a shareable class: the object with a new reference, or empty when the
// object is not shareable or is being destroyed.
template <class T>
SharedPtr<T> SharedPtrFromBase(T* object) noexcept {
  if (!object || !object->_GetSharedPtrFromBase()) return {};
  return SharedPtr<T>(object, AdoptRef{});
}

}  // namespace Vormx

#define VORMX_DETAIL_EXACT_TYPE(ClassName)                                                                 \
 public:                                                                                                   \
  static const VormxExactType& _GetClassExactType() noexcept {                                             \
    static constexpr char kExactName[] = "class " #ClassName;                                              \
    static constexpr VormxExactType kRecord{VormxTypeID<ClassName>(), kExactName, sizeof(kExactName) - 1}; \
    return kRecord;                                                                                        \
  }                                                                                                        \
  template <class VormxBuilt, class... VormxBuildArgs>                                                     \
  friend Vormx::SharedPtr<VormxBuilt> Vormx::BuildSharedPtr(VormxBuildArgs&&...);                          \
  template <class VormxBuilt, class... VormxBuildArgs>                                                     \
  friend VormxBuilt* Vormx::BuildPtr(VormxBuildArgs&&...);                                                 \
                                                                                                           \
 protected:                                                                                                \
  void _SetExactType() override { _StoreExactType(&_GetClassExactType()); }                                \
                                                                                                           \
 public:

// Gives a class derived from Vormx_BaseClass its exact-type record and GetSharedPtr.
#define VormxDeclareClass(ClassName)                                                    \
  VORMX_DETAIL_EXACT_TYPE(ClassName)                                                    \
  Vormx::SharedPtr<ClassName> GetSharedPtr() { return Vormx::SharedPtrFromBase(this); } \
                                                                                        \
 private:

// The same for the singleton classes, whose GetSharedPtr gives an empty pointer.
#define VormxDeclareSingletonClass(ClassName)               \
  VORMX_DETAIL_EXACT_TYPE(ClassName)                        \
  Vormx::SharedPtr<ClassName> GetSharedPtr() { return {}; } \
                                                            \
 private:
