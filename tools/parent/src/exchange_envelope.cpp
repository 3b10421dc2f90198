#include "parent/exchange_envelope.h"

#include <sstream>
#include <stdexcept>

#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exchange_object_wrapper.h"

namespace parent {

std::wstring envelopeText(const std::shared_ptr<zqk::IExchangeObject>& object) {
    if (!object) throw std::invalid_argument("no exchange object to send");
    zqk::ExchangeObjectWrapper wrapper;
    wrapper.set(object);
    std::wostringstream out;
    wrapper.writeObject(out);
    return std::move(out).str();
}

std::shared_ptr<zqk::IExchangeObject> readEnvelope(const std::wstring& text) {
    zqk::ExchangeObjectWrapper wrapper;
    wrapper.setDelayedLoading(false);
    std::wistringstream in(text);
    wrapper.readObject(in);
    std::shared_ptr<zqk::IExchangeObject> object = wrapper.get();
    if (auto geometry = std::dynamic_pointer_cast<zqk::ExcBlockGeometry>(object)) geometry->own(true);
    return object;
}

}  // namespace parent
