/*
 * Writes a record's envelope by way of a JSON document, and pairs that text with the direct
 * writer's for comparison.
 */
#include "zqk_api/testing/document_envelope.h"

#include "zqk_api/envelope_text.h"
#include "zqk_api/exchange_object_wrapper.h"
#include "zqk_api/json.h"

namespace zqk::testing {

std::wstring documentEnvelopeText(const std::shared_ptr<IExchangeObject>& object) {
    ExchangeObjectWrapper wrapper;
    wrapper.set(object);
    JsonDocument document;
    wrapper.writeJson(document, document.GetAllocator());
    return toJsonText(document);
}

BothEnvelopeTexts writeEnvelopeBothWays(const std::shared_ptr<IExchangeObject>& object) {
    BothEnvelopeTexts texts;
    // Each writer has its own try, so one refusal still lets the other run; other exceptions reach
    // the caller.
    try {
        texts.fromRecord = envelopeText(object);
    } catch (const JsonWriteError&) {
    }
    try {
        texts.fromDocument = documentEnvelopeText(object);
    } catch (const JsonWriteError&) {
    }
    return texts;
}

}  // namespace zqk::testing
