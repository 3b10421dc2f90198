/*
 * Pairs a pointer to the held callable with a pointer to a static table of operations made for its
 * exact type, so that copies, moves, calls and destruction work after the type has been erased.
 * Construction chooses the storage and the table together. The table's copy and move entries build
 * into the target without destroying what it held, so a target must be empty first. A null table
 * pointer means empty, and the callable pointer and flag change along with it.
 */
#pragma once
// Vormx::Function: a type-erased, copyable callable. Callables of up to 48 bytes that move
// without throwing live in the inline storage; larger ones on the heap. Invoking an empty
// function reports and calls nothing.
#include <cstddef>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "ombrex/VormxReportError.h"

namespace Vormx {

inline constexpr const char* kEmptyFunctionText = "[Vormx::Function] Attempt to invoke empty function!";

template <class Signature>
class Function;

template <class R, class... Args>
class Function<R(Args...)> {
 public:
  static constexpr std::size_t kInlineSize = 48;

  Function() noexcept = default;
  Function(std::nullptr_t) noexcept {}
  // Excluding Function itself keeps a copy from a non-const Function on the copy constructor;
  // otherwise this template would match better and wrap one Function inside another.
  template <class F, class D = std::decay_t<F>,
            std::enable_if_t<!std::is_same_v<D, Function> && std::is_invocable_r_v<R, D&, Args...>, int> = 0>
  Function(F&& callable) {
    static_assert(std::is_copy_constructible_v<D>, "a Vormx::Function callable must be copyable");
    if constexpr (kFitsInline<D>) {
      m_callable = ::new (static_cast<void*>(m_storage)) D(std::forward<F>(callable));
    } else {
      m_callable = new D(std::forward<F>(callable));
    }
    m_ops = &kOps<D>;
    m_held = true;
  }
  Function(const Function& other) {
    if (other.m_ops) other.m_ops->copy(other, *this);
  }
  Function(Function&& other) noexcept {
    if (other.m_ops) other.m_ops->move(other, *this);
  }
  Function& operator=(const Function& other) {
    if (this != &other && !m_ops) {
      // Nothing held that a throwing copy would have to keep: copy straight into place.
      if (other.m_ops) other.m_ops->copy(other, *this);
    } else if (this != &other) {
      // The copy may throw, so it is made before the old callable is destroyed; after a throw this
      // object still holds what it held.
      Function copy(other);
      Reset();
      if (copy.m_ops) copy.m_ops->move(copy, *this);
    }
    return *this;
  }
  Function& operator=(Function&& other) noexcept {
    if (this != &other) {
      Reset();
      if (other.m_ops) other.m_ops->move(other, *this);
    }
    return *this;
  }
  ~Function() { Reset(); }

  // Destroys the held callable, then clears the pointer, the table and the flag.
  void Reset() noexcept {
    if (m_ops) m_ops->destroy(*this);
    m_callable = nullptr;
    m_ops = nullptr;
    m_held = false;
  }

  // Const covers only the wrapper: the callable is invoked as a non-const D, so a mutable lambda
  // can change its state here. A non-void R must be default constructible, because the empty
  // branch returns R().
  R operator()(Args... args) const {
    if (!m_ops) {
      ReportError(kEmptyFunctionText);
      if constexpr (!std::is_void_v<R>)
        return R();
      else
        return;
    }
    return m_ops->invoke(m_callable, std::forward<Args>(args)...);
  }

  explicit operator bool() const noexcept { return m_held; }
  const std::type_info& TargetType() const noexcept { return m_ops ? m_ops->type() : typeid(void); }
  // Whether the held callable lives in the inline storage (false when empty).
  bool IsInline() const noexcept { return m_callable == static_cast<const void*>(m_storage); }
  void* Target() const noexcept { return m_ops ? m_ops->address(m_callable) : nullptr; }

 private:
  // Inline callables must move without throwing because moving a Function is noexcept. A 48-byte
  // callable that meets the other two conditions stays inline; a 56-byte one goes to the heap,
  // where a move only passes the pointer.
  template <class D>
  static constexpr bool kFitsInline =
      sizeof(D) <= kInlineSize && alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

  struct Ops {
    // Taking Args&& passes the wrapper's own parameters on by reference, so a by-value argument is
    // not moved an extra time on its way to the callable.
    R (*invoke)(void* callable, Args&&... args);
    void (*copy)(const Function& from, Function& to);
    void (*move)(Function& from, Function& to) noexcept;
    void (*destroy)(Function& self) noexcept;
    const std::type_info& (*type)() noexcept;
    void* (*address)(void* callable) noexcept;
  };

  template <class D>
  static R Invoke(void* callable, Args&&... args) {
    return static_cast<R>((*static_cast<D*>(callable))(std::forward<Args>(args)...));
  }
  template <class D>
  static void Copy(const Function& from, Function& to) {
    const D& source = *static_cast<const D*>(from.m_callable);
    if constexpr (kFitsInline<D>)
      to.m_callable = ::new (static_cast<void*>(to.m_storage)) D(source);
    else
      to.m_callable = new D(source);
    // Set only after the construction above succeeded: if it throws, an empty target stays empty
    // and its destructor has nothing to destroy.
    to.m_ops = from.m_ops;
    to.m_held = true;
  }
  template <class D>
  static void Move(Function& from, Function& to) noexcept {
    if constexpr (kFitsInline<D>) {
      D* source = static_cast<D*>(from.m_callable);
      to.m_callable = ::new (static_cast<void*>(to.m_storage)) D(std::move(*source));
      // The moved-from object still needs its destructor run. Clearing the source's table below
      // then keeps its Reset from destroying it a second time.
      source->~D();
    } else {
      to.m_callable = from.m_callable;  // the heap object changes hands
    }
    to.m_ops = from.m_ops;
    to.m_held = true;
    from.m_callable = nullptr;
    from.m_ops = nullptr;
    from.m_held = false;
  }
  template <class D>
  static void Destroy(Function& self) noexcept {
    if constexpr (kFitsInline<D>)
      static_cast<D*>(self.m_callable)->~D();
    else
      delete static_cast<D*>(self.m_callable);
  }
  template <class D>
  static const std::type_info& Type() noexcept {
    return typeid(D);
  }
  static void* Address(void* callable) noexcept { return callable; }

  template <class D>
  static constexpr Ops kOps{&Invoke<D>, &Copy<D>, &Move<D>, &Destroy<D>, &Type<D>, &Address};

  alignas(std::max_align_t) unsigned char m_storage[kInlineSize];
  // Points into this object's own m_storage when the callable is inline, so a memberwise copy or
  // move would leave it pointing into the other object.
  void* m_callable = nullptr;
  const Ops* m_ops = nullptr;
  bool m_held = false;
};

}  // namespace Vormx
