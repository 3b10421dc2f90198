// Client JSON that names a registered framework object by its "refID": the text is parsed,
// looked up in a registry holding two objects, and may only ever find one of those two.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kx0group/VLKBaseUnknown.h"
#include "kx0group/VLKSysLog.h"
#include "ombrex/VormxVLKRegistriesManagerImpl.h"
#include "vormwerkcore/VormxJSON.h"

namespace {

struct Registered {
  Registered() : first(new VLKBaseUnknown), second(new VLKBaseUnknown) {
    VormxVLKRegistriesManagerImpl::Register(kName, first);
    VormxVLKRegistriesManagerImpl::Register(kName, second);
  }
  static constexpr const char* kName = "fuzzed-lookups";
  VLKBaseUnknown* first;
  VLKBaseUnknown* second;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Registered registered;
  const std::string text(reinterpret_cast<const char*>(data), size);
  VormxJSONValue value;
  if (!VormxJSONValue::Parse(text, value)) return 0;
  const VormxJSONObject* object = value.GetObject();
  if (!object) return 0;
  VLKBaseUnknown* found = VormxVLKRegistriesManagerImpl::GetObjectFromJSON(Registered::kName, *object);
  if (found && found != registered.first && found != registered.second) std::abort();
  // The id text read back must name the same id.
  const VormxObjectRefID id(static_cast<std::string>(object->Get("refID")));
  if (id.IsValid() && VormxObjectRefID(id.ToString()).GetRawID() != id.GetRawID()) std::abort();
  VLKSysLogSink::Clear();
  return 0;
}
