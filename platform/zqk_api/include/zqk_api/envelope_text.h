#pragma once
// One exchange object as it travels on a queue: its envelope text, and the object an
// envelope text carries.
#include <memory>
#include <string>

#include "zqk_api/exchange_object.h"

namespace zqk {

// Raises what writing the record raises (JsonWriteError for a value JSON cannot carry).
std::wstring envelopeText(const std::shared_ptr<IExchangeObject>& object);
// The record as the factory makes it from the envelope's class name; with delayed loading
// its payload is read on load(). Raises what the envelope's reader raises.
std::shared_ptr<IExchangeObject> readEnvelope(const std::wstring& text, bool delayedLoading);

}  // namespace zqk
