#pragma once
// The module-wide default objects, built when the module loads: the defaults of typed
// access, the failure result of the JSON text cast, the WebSocket port range and the empty
// set of event names.
#include <string>

#include "ombrex/OmbrexExport.h"
#include "ombrex/VormxHashTable.h"
#include "vormwerkcore/NBBinary.h"
#include "vormwerkcore/VormxJSON.h"

namespace Vormx {

using EventNamesSet = HashTable<std::string, void, Hash<std::string, void>, std::equal_to<std::string>, 80>;

OMBREX_API const VormxJSONArray& EmptyJSONArray() noexcept;
OMBREX_API const VormxJSONObject& EmptyJSONObject() noexcept;
OMBREX_API const VormxJSONValue& NullJSONValue() noexcept;
OMBREX_API const NB::Binary& EmptyBinary() noexcept;
OMBREX_API const bool& FalseValue() noexcept;
OMBREX_API const std::string& EmptyString() noexcept;
// "50000-51000": the ports the WebSocket hypervisor may take.
OMBREX_API const std::string& WebSocketPortRange() noexcept;
// The inner set copied into the per-thread table of events being published.
OMBREX_API const EventNamesSet& EmptyEventNames() noexcept;

}  // namespace Vormx
