#pragma once
// VormxObjectReferenceImpl: a reference id paired with a value. The id is computed from the
// value by the function the constructor is given; the JSON form names the id as "refID".
#include <string>

#include "ombrex/OmbrexExport.h"
#include "ombrex/VormxBuild.h"
#include "ombrex/VormxSharedPtr.h"
#include "ombrex/VormxUniquePtr.h"
#include "vormwerkcore/VormxAny.h"
#include "vormwerkcore/VormxBaseImpl.h"
#include "vormwerkcore/VormxJSON.h"
#include "vormwerkcore/VormxObjectRefID.h"
#include "vormwerkcore/VormxValueWithFunc.h"

VormxDeclareHandles(VormxObjectReferenceImpl);

namespace Vormx {
// The JSON member that carries a reference id.
inline constexpr const char* kRefIDMember = "refID";
}  // namespace Vormx

class OMBREX_API VormxObjectReferenceImpl : public VormxBaseImpl {
  VormxDeclareClass(VormxObjectReferenceImpl)

      public : VormxObjectRefID GetID() const;
  std::string GetIDAsString() const;
  // Both id fields usable and a value present.
  bool IsValid() const;
  // {"refID": id text}; with `withValue`, the members of the value's JSON object form come
  // first and "refID" replaces a member of that name.
  VormxJSONObject ToJSON(bool withValue) const;

 protected:
  // Without a function the id is the invalid id, after a report.
  explicit VormxObjectReferenceImpl(VormxValueWithFunc<VormxObjectRefID>&& source);
  ~VormxObjectReferenceImpl() override;

 private:
  friend class VormxVLKReferencesRegistryImpl;
  const VormxValue& _GetValue() const noexcept { return m_value; }

  VormxObjectRefID m_id;
  VormxValue m_value;
};
