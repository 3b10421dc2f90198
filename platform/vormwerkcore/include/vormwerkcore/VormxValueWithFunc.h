#pragma once
// Stand-in for the framework's value carrier with a derived-value function: a value, a
// function that computes a T from it, and the function's context pointer. The function is
// called with the place of the T to fill, the value and the context.
#include <utility>

#include "vormwerkcore/VormxAny.h"

template <class T>
class VormxValueWithFunc {
 public:
  using Func = void (*)(T* place, const VormxValue& value, void* context);

  VormxValueWithFunc() = default;
  VormxValueWithFunc(VormxValue value, Func func, void* context = nullptr)
      : m_value(std::move(value)), m_func(func), m_context(context) {}

  const VormxValue& GetValue() const noexcept { return m_value; }
  VormxValue& GetValue() noexcept { return m_value; }
  Func GetFunc() const noexcept { return m_func; }
  void* GetContext() const noexcept { return m_context; }
  bool HasFunc() const noexcept { return m_func != nullptr; }
  // Fills `place` through the function; false (place untouched) without one.
  bool Execute(T& place) const {
    if (!m_func) return false;
    m_func(&place, m_value, m_context);
    return true;
  }

 private:
  VormxValue m_value;
  Func m_func = nullptr;
  void* m_context = nullptr;
};
