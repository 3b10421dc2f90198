#pragma once
// The module's typed access to outside values: VormxAny::GetRawValue<T> with its static
// defaults, the text cast of a VormxJSONValue, and the VormxAny holder of framework object
// pointers.
#include <string>

#include "ombrex/OmbrexExport.h"
#include "vormwerkcore/NBBinary.h"
#include "vormwerkcore/VormxAny.h"
#include "vormwerkcore/VormxJSON.h"

class VLKBaseUnknown;

// Typed access: the stored value when the any holds exactly T; otherwise a report and T's
// module-wide default (empty buffer, empty array, empty object, null value, false).
template <>
OMBREX_API const NB::Binary& VormxAny::GetRawValue<NB::Binary>() const;
template <>
OMBREX_API const VormxJSONArray& VormxAny::GetRawValue<VormxJSONArray>() const;
template <>
OMBREX_API const VormxJSONObject& VormxAny::GetRawValue<VormxJSONObject>() const;
template <>
OMBREX_API const VormxJSONValue& VormxAny::GetRawValue<VormxJSONValue>() const;
template <>
OMBREX_API const bool& VormxAny::GetRawValue<bool>() const;

// Text cast: the string of a string value; "" for null (no report) and, after a report,
// for every other alternative.
template <>
OMBREX_API VormxJSONValue::operator std::string() const;

// Holder of a framework object pointer inside a VormxAny. Its JSON form is the null value
// and it never compares equal.
template <>
class OMBREX_API VormxAny::RawValue<VLKBaseUnknown*> final : public VormxAny::RawBase {
 public:
  static constexpr const char* kTypeName = "class VLKBaseUnknown*";

  explicit RawValue(VLKBaseUnknown* value) noexcept : m_value(value) {}
  ~RawValue() override;
  int GetFlags() const override;
  TypeInfo GetTypeInfo() const override;
  RawBase* Clone() const override;
  RawBase* CloneForAssign() const override;
  bool IsEqual(const RawBase& other) const override;
  VormxJSONValue ToJSON() const override;
  void* GetValueAddress() override;
  const void* GetValueAddress() const override;

 private:
  VLKBaseUnknown* m_value;
};
