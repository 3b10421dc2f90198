#pragma once
// Stand-in for the framework's type-erased value: one VormxAny::RawValue<T> behind a
// VormxAny::RawBase pointer, with a 64-bit type id and a type name per value type.
// Typed access with defaults (GetRawValue<T>) and the holder for VLKBaseUnknown* are the
// communication core's own: declared here, defined there.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "vormwerkcore/NBBinary.h"
#include "vormwerkcore/VormxJSON.h"
#include "vormwerkcore/VormxTypeID.h"

class VLKBaseUnknown;

namespace VormxTypes {

// The compiler's spelling of T ("int", "std::vector<int>").
template <class T>
constexpr std::string_view PlainSpelling() {
  constexpr std::string_view full = Spelling<T>();
  constexpr std::string_view marker = "T = ";
  constexpr std::size_t start = full.find(marker) + marker.size();
  constexpr std::size_t stop = full.find_first_of(";]", start);
  return full.substr(start, stop - start);
}

// Name of a value type as VormxAny::GetTypeName reports it.
template <class T>
constexpr std::string_view ValueTypeName() {
  return PlainSpelling<T>();
}
template <>
constexpr std::string_view ValueTypeName<bool>() {
  return "bool";
}
template <>
constexpr std::string_view ValueTypeName<int>() {
  return "int";
}
template <>
constexpr std::string_view ValueTypeName<std::int64_t>() {
  return "int64";
}
template <>
constexpr std::string_view ValueTypeName<std::uint64_t>() {
  return "uint64";
}
template <>
constexpr std::string_view ValueTypeName<double>() {
  return "double";
}
template <>
constexpr std::string_view ValueTypeName<std::string>() {
  return "std::string";
}
template <>
constexpr std::string_view ValueTypeName<NB::Binary>() {
  return "NB::Binary";
}
template <>
constexpr std::string_view ValueTypeName<VormxJSONValue>() {
  return "VormxJSONValue";
}
template <>
constexpr std::string_view ValueTypeName<VormxJSONObject>() {
  return "VormxJSONObject";
}
template <>
constexpr std::string_view ValueTypeName<VormxJSONArray>() {
  return "VormxJSONArray";
}

template <class T, class = void>
struct EqualityComparable : std::false_type {};
template <class T>
struct EqualityComparable<T, std::void_t<decltype(std::declval<const T&>() == std::declval<const T&>())>>
    : std::true_type {};

template <class T>
VormxJSONValue ToJSON(const T& value) {
  if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string> ||
                std::is_same_v<T, VormxJSONValue> || std::is_same_v<T, VormxJSONObject> ||
                std::is_same_v<T, VormxJSONArray>)
    return VormxJSONValue(value);
  else
    return VormxJSONValue();
}

}  // namespace VormxTypes

class VormxAny {
 public:
  struct TypeInfo {
    std::uint64_t id;
    std::string_view name;
  };

  class RawBase {
   public:
    virtual ~RawBase() = default;
    virtual int GetFlags() const { return 0; }
    virtual TypeInfo GetTypeInfo() const = 0;
    virtual RawBase* Clone() const = 0;
    virtual RawBase* CloneForAssign() const = 0;
    virtual bool IsEqual(const RawBase& other) const = 0;
    virtual VormxJSONValue ToJSON() const = 0;
    virtual void* GetValueAddress() = 0;
    virtual const void* GetValueAddress() const = 0;
  };

  template <class T>
  class RawValue;

  VormxAny() noexcept = default;
  template <class T, class D = std::decay_t<T>, std::enable_if_t<!std::is_base_of_v<VormxAny, D>, int> = 0>
  VormxAny(T&& value) : m_raw(new RawValue<D>(std::forward<T>(value))) {}
  VormxAny(const VormxAny& other) : m_raw(other.m_raw ? other.m_raw->Clone() : nullptr) {}
  VormxAny(VormxAny&& other) noexcept : m_raw(std::exchange(other.m_raw, nullptr)) {}
  VormxAny& operator=(const VormxAny& other) {
    if (this != &other) {
      RawBase* copy = other.m_raw ? other.m_raw->CloneForAssign() : nullptr;
      delete m_raw;
      m_raw = copy;
    }
    return *this;
  }
  VormxAny& operator=(VormxAny&& other) noexcept {
    if (this != &other) {
      delete m_raw;
      m_raw = std::exchange(other.m_raw, nullptr);
    }
    return *this;
  }
  ~VormxAny() { delete m_raw; }

  bool HasValue() const noexcept { return m_raw != nullptr; }
  void Reset() noexcept {
    delete m_raw;
    m_raw = nullptr;
  }
  // 0 when empty.
  std::uint64_t GetTypeID() const { return m_raw ? m_raw->GetTypeInfo().id : 0; }
  // "empty" when empty.
  std::string GetTypeName() const { return m_raw ? std::string(m_raw->GetTypeInfo().name) : std::string("empty"); }
  template <class T>
  bool Is() const {
    return m_raw && m_raw->GetTypeInfo().id == VormxTypeID<T>();
  }
  template <class T>
  const T* TryGet() const {
    return Is<T>() ? static_cast<const T*>(m_raw->GetValueAddress()) : nullptr;
  }
  template <class T>
  T* TryGet() {
    return Is<T>() ? static_cast<T*>(m_raw->GetValueAddress()) : nullptr;
  }
  // The stored value of type T, or T's default after a report (communication core).
  template <class T>
  const T& GetRawValue() const;

  // The JSON form of the value; null when empty or when the type has none.
  VormxJSONValue ToJSON() const { return m_raw ? m_raw->ToJSON() : VormxJSONValue(); }
  const RawBase* GetRaw() const noexcept { return m_raw; }

  // Two empty values are equal; otherwise the holder decides.
  friend bool operator==(const VormxAny& a, const VormxAny& b) {
    if (!a.m_raw || !b.m_raw) return !a.m_raw && !b.m_raw;
    return a.m_raw->IsEqual(*b.m_raw);
  }

 private:
  RawBase* m_raw = nullptr;
};

template <class T>
class VormxAny::RawValue final : public VormxAny::RawBase {
 public:
  template <class U>
  explicit RawValue(U&& value) : m_value(std::forward<U>(value)) {}
  TypeInfo GetTypeInfo() const override { return {VormxTypeID<T>(), VormxTypes::ValueTypeName<T>()}; }
  RawBase* Clone() const override { return new RawValue(m_value); }
  RawBase* CloneForAssign() const override { return new RawValue(m_value); }
  bool IsEqual(const RawBase& other) const override {
    if (other.GetTypeInfo().id != VormxTypeID<T>()) return false;
    if constexpr (VormxTypes::EqualityComparable<T>::value)
      return m_value == *static_cast<const T*>(other.GetValueAddress());
    else
      return false;
  }
  VormxJSONValue ToJSON() const override { return VormxTypes::ToJSON(m_value); }
  void* GetValueAddress() override { return &m_value; }
  const void* GetValueAddress() const override { return &m_value; }

 private:
  T m_value;
};

// The holder of framework object pointers is defined by the communication core.
template <>
class VormxAny::RawValue<VLKBaseUnknown*>;

// A value of the framework: an any with value semantics.
class VormxValue : public VormxAny {
 public:
  using VormxAny::VormxAny;
  VormxValue() noexcept = default;
  VormxValue(const VormxAny& any) : VormxAny(any) {}
  VormxValue(VormxAny&& any) noexcept : VormxAny(std::move(any)) {}
};
