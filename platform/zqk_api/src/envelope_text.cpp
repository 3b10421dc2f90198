/*
 * Turns an exchange object into envelope text and back through a short-lived
 * ExchangeObjectWrapper, whose delayed loading must be set before it reads the text.
 */
#include "zqk_api/envelope_text.h"

#include "zqk_api/exchange_object_wrapper.h"

namespace zqk {

std::wstring envelopeText(const std::shared_ptr<IExchangeObject>& object) {
    ExchangeObjectWrapper wrapper;
    wrapper.set(object);
    return wrapper.text();
}

std::shared_ptr<IExchangeObject> readEnvelope(const std::wstring& text, bool delayedLoading) {
    ExchangeObjectWrapper wrapper;
    wrapper.setDelayedLoading(delayedLoading);
    wrapper.readText(text);
    return wrapper.get();
}

}  // namespace zqk
