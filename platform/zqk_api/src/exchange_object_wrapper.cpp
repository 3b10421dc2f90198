/*
 * Writes and reads the envelope around an exchange object: a JSON object with the class name in
 * "class" and the record in "data". Reading asks the factory for an object of that class and hands
 * it the payload. With delayed loading, text in the exact layout that text() writes is kept
 * unparsed; everything else is parsed into a document and goes through readDocument. The record is
 * then loaded at once, unless loading is delayed and the object supports it.
 */
#include "zqk_api/exchange_object_wrapper.h"

#include "core/frame/encoding.h"
#include "zqk_api/exchange_object_factory.h"
#include "zqk_api/json_text_writer.h"

#include <stdexcept>

namespace zqk {

const IExchangeObject& ExchangeObjectWrapper::objectToWrite() const {
    if (!m_object) throw std::logic_error("the exchange object envelope holds no object");
    // An object still holding its payload has not filled its fields yet, so it must load before
    // they are written.
    if (m_object->hasKeptPayload()) m_object->load();
    return *m_object;
}

void ExchangeObjectWrapper::writeJson(JsonValue& value, JsonAllocator& allocator) const {
    const IExchangeObject& object = objectToWrite();
    value.SetObject();
    addString(value, L"class", object.objectName(), allocator);
    JsonValue data;
    object.writeObject(data, allocator);
    value.AddMember(L"data", data, allocator);
}

void ExchangeObjectWrapper::writeObject(std::wostream& out) const {
    const std::wstring written = text();
    out.write(written.data(), static_cast<std::streamsize>(written.size()));
}

// The same text as writeJson's value gives, written straight from the record.
std::wstring ExchangeObjectWrapper::text() const {
    const IExchangeObject& object = objectToWrite();
    std::wstring text;
    WideTextStream stream(text, 0);
    JsonTextWriter writer(stream);
    writer.StartObject();
    // "class" must come first and "data" second, because keepPayloadUnparsed recognises only that
    // order.
    writer.Key(L"class", 5);
    const std::wstring className = object.objectName();
    writer.String(className.data(), static_cast<rapidjson::SizeType>(className.size()));
    writer.Key(L"data", 4);
    object.writeText(writer);
    writer.EndObject();
    stream.finish();
    return text;
}

void ExchangeObjectWrapper::readText(std::wstring_view text) {
    if (m_delayedLoading) {
        // The kept text must outlive this call, so the view is copied into a string of its own.
        readText(std::wstring(text));
        return;
    }
    auto document = std::make_unique<JsonDocument>();
    parseJson(text, *document);
    readDocument(std::move(document));
}

void ExchangeObjectWrapper::readText(std::wstring&& text) {
    if (m_delayedLoading) {
        auto kept = std::make_shared<const std::wstring>(std::move(text));
        // On false, kept still holds the text, and the full parse below uses it.
        if (keepPayloadUnparsed(kept)) return;
        auto document = std::make_unique<JsonDocument>();
        parseJson(*kept, *document);
        readDocument(std::move(document));
        return;
    }
    auto document = std::make_unique<JsonDocument>();
    parseJson(text, *document);
    readDocument(std::move(document));
}

// Takes kept by reference and moves from it only on success. The payload itself is not examined
// here; malformed JSON in it comes to light when load() parses it.
bool ExchangeObjectWrapper::keepPayloadUnparsed(std::shared_ptr<const std::wstring>& kept) {
    static constexpr std::wstring_view kHead = L"{\"class\":\"";
    static constexpr std::wstring_view kData = L"\",\"data\":";
    const std::wstring_view text(*kept);
    // The 2 stands for at least one payload character and the closing brace.
    if (text.size() < kHead.size() + kData.size() + 2 || text.substr(0, kHead.size()) != kHead || text.back() != L'}')
        return false;
    const std::size_t nameEnd = text.find(L'"', kHead.size());
    if (nameEnd == std::wstring_view::npos || text.substr(nameEnd, kData.size()) != kData) return false;
    const std::wstring_view name = text.substr(kHead.size(), nameEnd - kHead.size());
    // A name with an escape is read the long way, which undoes it.
    if (name.find(L'\\') != std::wstring_view::npos) return false;
    std::shared_ptr<IExchangeObject> object = ExchangeObjectFactory::instance().create(std::wstring(name));
    // Unknown classes and records read at once take the long way too, with its errors.
    if (!object || !object->supportsDelayedLoading()) return false;
    // In {"class":"Abc","data":{}} the name ends at 13, so the payload starts at 13 + 9 = 22 and
    // its length is 25 - 1 - 22 = 2, the inner {}. The length cannot wrap below zero: the matched
    // part ends in a colon and the text in a brace, so the brace lies beyond it.
    const std::size_t payloadStart = nameEnd + kData.size();
    object->keepPayloadText(std::move(kept), payloadStart, text.size() - 1 - payloadStart);
    m_object = std::move(object);
    return true;
}

void ExchangeObjectWrapper::readObject(std::wistream& in) {
    auto document = std::make_unique<JsonDocument>();
    parseJson(in, *document);
    readDocument(std::move(document));
}

void ExchangeObjectWrapper::readDocument(std::unique_ptr<JsonDocument> document) {
    if (!document || !document->IsObject()) throw JsonReadError("an exchange object envelope must be a JSON object");
    auto className = readString(*document, L"class");
    if (!className) throw JsonReadError("an exchange object envelope needs a text member 'class'");
    auto dataMember = document->FindMember(L"data");
    if (dataMember == document->MemberEnd()) throw JsonReadError("an exchange object envelope needs a member 'data'");
    std::shared_ptr<IExchangeObject> object = ExchangeObjectFactory::instance().create(*className);
    if (!object) throw JsonReadError("unknown exchange object class '" + mp::wideToAnsi(*className) + "'");

    // Make the payload the document's root without copying it: the payload's storage stays
    // in the document's pool, which moves into the record with it.
    JsonValue payload;
    payload.Swap(dataMember->value);
    // The cast selects the swap of plain values; the document's own Swap takes another document.
    static_cast<JsonValue&>(*document).Swap(payload);

    object->keepPayload(std::move(document));
    // Loading comes before the assignment to m_object, so if it throws, the wrapper keeps the
    // object it had.
    if (!m_delayedLoading || !object->supportsDelayedLoading()) object->load();
    m_object = std::move(object);
}

}  // namespace zqk
