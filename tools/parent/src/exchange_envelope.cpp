/*
 * Writes exchange objects as envelope text and reads them back, the way both the sender and the
 * taking back of leftovers go.
 */
#include "parent/exchange_envelope.h"

#include <stdexcept>

#include "zqk_api/envelope_text.h"
#include "zqk_api/exc/block_geometry.h"

namespace parent {

std::wstring envelopeText(const std::shared_ptr<zqk::IExchangeObject>& object) {
    if (!object) throw std::invalid_argument("no exchange object to send");
    return zqk::envelopeText(object);
}

std::shared_ptr<zqk::IExchangeObject> readEnvelope(const std::wstring& text) {
    std::shared_ptr<zqk::IExchangeObject> object = zqk::readEnvelope(text, false);
    // The reader takes over the geometry's buffer, so no other side has to remove it.
    if (auto geometry = std::dynamic_pointer_cast<zqk::ExcBlockGeometry>(object)) geometry->own(true);
    return object;
}

}  // namespace parent
