#pragma once
// Handle and callback types of the module's local events.
#include <string>

#include "ombrex/VormxFunction.h"
#include "ombrex/VormxHash.h"
#include "ombrex/VormxHashTable.h"
#include "ombrex/VormxSharedPtr.h"
#include "ombrex/VormxUniquePtr.h"
#include "vormwerkcore/VormxAny.h"

VormxDeclareHandles(VormxEventsEmitterImpl);
VormxDeclareHandles(VormxEventSubTokenImpl);
VormxDeclareHandles(VormxEventPayloadImpl);

namespace Vormx {

// Called with the payload of each publication of the subscribed event.
using EventCallback = Function<void(const SharedPtr<VormxEventPayloadImpl>&)>;
// The emitter's removal function inside a token: event name and token index.
using RemoveTokenCallback = Function<void(const std::string&, unsigned long)>;
// The named values a payload carries.
using PayloadValues = HashTable<std::string, VormxValue, Hash<std::string>, std::equal_to<std::string>, 80>;

}  // namespace Vormx
