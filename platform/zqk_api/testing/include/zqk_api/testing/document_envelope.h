#pragma once
// The envelope text the way the document writer gives it: the record's JSON value first
// (writeObject), then that value's text. What the text writer writes straight from the
// record must be this text, character for character.
#include "zqk_api/exchange_object.h"

#include <memory>
#include <optional>
#include <string>

namespace zqk::testing {

// Raises what the document writer raises (JsonWriteError for a NaN or an infinite number).
std::wstring documentEnvelopeText(const std::shared_ptr<IExchangeObject>& object);

// Both writers' texts of one record; a writer that refused the record (JsonWriteError)
// gives no text.
struct BothEnvelopeTexts {
    std::optional<std::wstring> fromRecord;
    std::optional<std::wstring> fromDocument;
};
BothEnvelopeTexts writeEnvelopeBothWays(const std::shared_ptr<IExchangeObject>& object);

}  // namespace zqk::testing
