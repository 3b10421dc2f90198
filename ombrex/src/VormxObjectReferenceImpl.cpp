/*
 * Pairs a value with the id computed from it, and can write both as JSON. The id and value are
 * taken from the source once, in the constructor.
 */
#include "ombrex/VormxObjectReferenceImpl.h"

#include "ombrex/VormxReportError.h"

VormxObjectReferenceImpl::VormxObjectReferenceImpl(VormxValueWithFunc<VormxObjectRefID>&& source) {
  if (!source.Execute(m_id)) {
    // When the report does not throw, the object still exists with a default id.
    m_id = VormxObjectRefID();
    Vormx::ReportError("[Vormx - ValueWithFunc] No function to execute!");
  }
  m_value = source.GetValue();
}

VormxObjectReferenceImpl::~VormxObjectReferenceImpl() = default;

VormxObjectRefID VormxObjectReferenceImpl::GetID() const { return m_id; }

std::string VormxObjectReferenceImpl::GetIDAsString() const { return m_id.ToString(); }

bool VormxObjectReferenceImpl::IsValid() const {
  return m_id.GetRawID() != VormxObjectRefID::kInvalidRaw && m_id.GetSequence() != VormxObjectRefID::kInvalidSequence &&
         m_value.HasValue();
}

VormxJSONObject VormxObjectReferenceImpl::ToJSON(bool withValue) const {
  VormxJSONObject json;
  if (withValue) json = m_value.ToJSON().AsObject();
  // The id is set last, because assigning the value's JSON replaces the whole object.
  json.Set(Vormx::kRefIDMember, VormxJSONValue(m_id.ToString()));
  return json;
}
