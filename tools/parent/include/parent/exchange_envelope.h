#pragma once
// Exchange objects as the parent sends and receives them: one record in its envelope text.
#include <memory>
#include <string>

#include "zqk_api/exchange_object.h"

namespace parent {

// The envelope text of a record. Raises what writing raises (std::invalid_argument for no
// record; zqk::JsonWriteError for a value JSON cannot carry, such as a NaN).
std::wstring envelopeText(const std::shared_ptr<zqk::IExchangeObject>& object);

// The record an envelope carries, as the factory makes it from the class name, read whole.
// The parent is the receiver, so a block geometry takes over its shared buffer and removes
// it when its last copy goes. A text that is no envelope raises zqk::JsonReadError with the
// reader's message.
std::shared_ptr<zqk::IExchangeObject> readEnvelope(const std::wstring& text);

}  // namespace parent
