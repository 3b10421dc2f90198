#pragma once
// The envelope text of an exchange object, and the object read back from such a text.
#include <memory>
#include <string>

#include "zqk_api/exchange_object.h"

namespace zqk::testing {

std::wstring envelopeText(const std::shared_ptr<IExchangeObject>& object);
// Raises what the envelope's reader raises.
std::shared_ptr<IExchangeObject> readEnvelope(const std::wstring& text, bool delayedLoading);

}  // namespace zqk::testing
