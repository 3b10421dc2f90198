#pragma once
// The factories of the module's objects: BuildSharedPtr for shared objects, BuildPtr for
// the raw object a Vormx::UniquePtr is to hold. A constructor's std::exception is reported
// and gives an empty result.
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "ombrex/VormxRawTypeName.h"
#include "ombrex/VormxReportError.h"
#include "ombrex/VormxSharedPtr.h"

namespace Vormx {

namespace detail {
// The class name without the leading word "class ".
inline std::string BareClassName(std::string_view rawName) {
  constexpr std::string_view prefix = "class ";
  if (rawName.substr(0, prefix.size()) == prefix) rawName.remove_prefix(prefix.size());
  return std::string(rawName);
}
}  // namespace detail

template <class T, class... Args>
SharedPtr<T> BuildSharedPtr(Args&&... args) {
  T* object = nullptr;
  try {
    object = new T(std::forward<Args>(args)...);
  } catch (const std::exception& error) {
    ReportError("[Vormx - BuildSharedPtr] Construction failed for \"" + detail::BareClassName(RawTypeName<T>()) +
                "\"!\nReason: " + error.what() + "\nConsequence: Returns nullptr.");
    return {};
  }
  SharedPtr<T> temporary;
  if (!object->IsShareable()) {
    object->_InitCtrlBlock(1);
    temporary = SharedPtr<T>(object, AdoptRef{});
  } else {
    temporary = SharedPtr<T>(object);
  }
  if (!temporary || temporary->IsDestroying()) return {};  // the temporary's release frees it
  return temporary;
}

template <class T, class... Args>
T* BuildPtr(Args&&... args) {
  T* object = nullptr;
  try {
    object = new T(std::forward<Args>(args)...);
    object->_InitCtrlBlock(0);
  } catch (const std::exception& error) {
    delete static_cast<Vormx_BaseClass*>(object);
    ReportError("[Vormx - BuildPtr] Exception in BuildPtr/_PostBuildPtr for \"" +
                detail::BareClassName(RawTypeName<T>()) + "\"!\nReason: " + error.what() + "\nObject deleted.");
    return nullptr;
  }
  if (object->IsDestroying()) {
    delete static_cast<Vormx_BaseClass*>(object);  // nobody else can reach it: no leak
    return nullptr;
  }
  return object;
}

}  // namespace Vormx
