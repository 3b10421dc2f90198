#include "zqk_api/envelope_text.h"

#include <sstream>
#include <utility>

#include "zqk_api/exchange_object_wrapper.h"

namespace zqk {

std::wstring envelopeText(const std::shared_ptr<IExchangeObject>& object) {
    ExchangeObjectWrapper wrapper;
    wrapper.set(object);
    std::wostringstream out;
    wrapper.writeObject(out);
    return std::move(out).str();
}

std::shared_ptr<IExchangeObject> readEnvelope(const std::wstring& text, bool delayedLoading) {
    ExchangeObjectWrapper wrapper;
    wrapper.setDelayedLoading(delayedLoading);
    std::wistringstream in(text);
    wrapper.readObject(in);
    return wrapper.get();
}

}  // namespace zqk
