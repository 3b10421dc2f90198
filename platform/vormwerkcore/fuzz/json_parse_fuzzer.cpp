// Fuzz target of the JSON text reader and the reference-id text form: any bytes must give
// either a refusal or a value whose text parses back to an equal value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vormwerkcore/VormxJSON.h"
#include "vormwerkcore/VormxObjectRefID.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  VormxJSONValue value;
  if (VormxJSONValue::Parse(text, value)) {
    VormxJSONValue again;
    if (!VormxJSONValue::Parse(value.Stringify(), again) || !(again == value)) std::abort();
  }
  const VormxObjectRefID id(text);
  if (id.IsValid() && VormxObjectRefID(id.ToString()).GetRawID() != id.GetRawID()) std::abort();
  return 0;
}
