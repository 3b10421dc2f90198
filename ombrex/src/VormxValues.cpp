/*
 * Turns type-erased values back into typed ones and supplies the VormxAny holder for
 * VLKBaseUnknown pointers. The reference reads share one helper, which returns the stored value
 * when the type matches and otherwise reports and falls back to a default. The string conversion
 * of a JSON value works alike, but takes null as an empty string without a report. Where the
 * report itself throws, no default is returned.
 */
#include "ombrex/VormxValues.h"

#include <exception>

#include "ombrex/VormxModuleObjects.h"
#include "ombrex/VormxRawTypeName.h"
#include "ombrex/VormxReportError.h"

namespace {

template <class T>
const T& TypedValueOrDefault(const VormxAny& any, const T& fallback) {
  // Both branches return a reference, so `fallback` must outlive the caller's use of the result; a
  // temporary passed here would dangle.
  if (const T* value = any.TryGet<T>()) return *value;
  Vormx::ReportError("[VormxAny] Type mismatch in GetRawValue<T>()!\nRequested type: '" +
                     std::string(Vormx::RawTypeName<T>()) + "';Stored type: '" + any.GetTypeName() +
                     "'.\nReturning default value.");
  return fallback;
}

}  // namespace

template <>
const NB::Binary& VormxAny::GetRawValue<NB::Binary>() const {
  return TypedValueOrDefault(*this, Vormx::EmptyBinary());
}
template <>
const VormxJSONArray& VormxAny::GetRawValue<VormxJSONArray>() const {
  return TypedValueOrDefault(*this, Vormx::EmptyJSONArray());
}
template <>
const VormxJSONObject& VormxAny::GetRawValue<VormxJSONObject>() const {
  return TypedValueOrDefault(*this, Vormx::EmptyJSONObject());
}
template <>
const VormxJSONValue& VormxAny::GetRawValue<VormxJSONValue>() const {
  return TypedValueOrDefault(*this, Vormx::NullJSONValue());
}
template <>
const bool& VormxAny::GetRawValue<bool>() const {
  return TypedValueOrDefault(*this, Vormx::FalseValue());
}

template <>
VormxJSONValue::operator std::string() const {
  const std::string_view typeName = Vormx::RawTypeName<std::string>();
  switch (GetTypeIndex()) {
    // The copy into the returned string is made inside the try, so a failed allocation is reported
    // here as well.
    case kString: try { return *GetIf<std::string>();
      } catch (const std::exception& error) {
        Vormx::ReportError("[Vormx - JSON Value] Error during cast to " + std::string(typeName) + ": " + error.what());
        return Vormx::EmptyString();
      }
    case kNull: return Vormx::EmptyString();
    default:
      Vormx::ReportError("[Vormx - JSON Value] Invalid cast to " + std::string(typeName) +
                         "! Current type: " + GetType());
      return Vormx::EmptyString();
  }
}

VormxAny::RawValue<VLKBaseUnknown*>::~RawValue() = default;
int VormxAny::RawValue<VLKBaseUnknown*>::GetFlags() const { return 0; }
VormxAny::TypeInfo VormxAny::RawValue<VLKBaseUnknown*>::GetTypeInfo() const {
  return {VormxTypeID<VLKBaseUnknown*>(), kTypeName};
}
// Copies the pointer alone, so both holders then refer to the same object.
VormxAny::RawBase* VormxAny::RawValue<VLKBaseUnknown*>::Clone() const { return new RawValue(m_value); }
VormxAny::RawBase* VormxAny::RawValue<VLKBaseUnknown*>::CloneForAssign() const { return new RawValue(m_value); }
bool VormxAny::RawValue<VLKBaseUnknown*>::IsEqual(const RawBase& other) const {
  // The other holder is read as the framework's does, but the answer is always false.
  if (other.GetTypeInfo().id == VormxTypeID<VLKBaseUnknown*>())
    (void)*static_cast<VLKBaseUnknown* const*>(other.GetValueAddress());
  return false;
}
VormxJSONValue VormxAny::RawValue<VLKBaseUnknown*>::ToJSON() const { return Vormx::NullJSONValue(); }
// This is the address of the pointer member: a reader casts it to a pointer to VLKBaseUnknown* and
// dereferences it once, as IsEqual does.
void* VormxAny::RawValue<VLKBaseUnknown*>::GetValueAddress() { return &m_value; }
const void* VormxAny::RawValue<VLKBaseUnknown*>::GetValueAddress() const { return &m_value; }
