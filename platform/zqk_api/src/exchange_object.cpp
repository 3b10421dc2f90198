/*
 * Keeps an exchange object's payload until its fields are needed. The payload waits either as a
 * parsed document or as a range of a shared text, and storing one form drops the other. load()
 * parses the text if there is one, then fills the fields through readObject and releases the
 * payload.
 */
#include "zqk_api/exchange_object.h"

#include "zqk_api/json_text_writer.h"

namespace zqk {

namespace {
std::unique_ptr<JsonDocument> copyOf(const std::unique_ptr<JsonDocument>& payload) {
    if (!payload) return nullptr;
    auto copy = std::make_unique<JsonDocument>();
    // Built with the new document's own allocator, because memory from the original's pool goes
    // away with the original.
    copy->CopyFrom(*payload, copy->GetAllocator());
    return copy;
}
}  // namespace

IExchangeObject::IExchangeObject(const IExchangeObject& other)
    : IJsonObject(other),
      m_payload(copyOf(other.m_payload)),
      m_payloadText(other.m_payloadText),
      m_payloadOffset(other.m_payloadOffset),
      m_payloadLength(other.m_payloadLength),
      m_loaded(other.m_loaded) {}

IExchangeObject& IExchangeObject::operator=(const IExchangeObject& other) {
    if (this != &other) {
        m_payload = copyOf(other.m_payload);
        // The text is const, so copies can share it and need only their own offset and length.
        m_payloadText = other.m_payloadText;
        m_payloadOffset = other.m_payloadOffset;
        m_payloadLength = other.m_payloadLength;
        m_loaded = other.m_loaded;
    }
    return *this;
}

bool IExchangeObject::load() {
    if (m_payloadText) {
        // Parsed here, by whoever loads the object, not by the thread that received it.
        auto document = std::make_unique<JsonDocument>();
        // If parsing throws, the text is still kept, since it is released only after the document
        // is complete.
        parseJson(std::wstring_view(*m_payloadText).substr(m_payloadOffset, m_payloadLength), *document);
        m_payload = std::move(document);
        m_payloadText.reset();
    }
    // With nothing kept, load() leaves the fields alone and only marks the object loaded.
    if (m_payload) {
        std::unique_ptr<JsonDocument> payload = std::move(m_payload);
        readObject(*payload);
    }
    m_loaded = true;
    return true;
}

void IExchangeObject::writeText(JsonTextWriter& writer) const {
    JsonDocument value;
    writeObject(value, value.GetAllocator());
    // Accept gives false when the writer refuses a value, as JSON writers do for NaN or infinity.
    if (!value.Accept(writer)) throwUnwritableNumber();
}

void IExchangeObject::keepPayload(std::unique_ptr<JsonDocument> payload) {
    m_payload = std::move(payload);
    m_payloadText.reset();
    m_loaded = false;
}

void IExchangeObject::keepPayloadText(std::shared_ptr<const std::wstring> text, std::size_t offset,
                                      std::size_t length) {
    m_payload.reset();
    m_payloadText = std::move(text);
    m_payloadOffset = offset;
    m_payloadLength = length;
    m_loaded = false;
}

}  // namespace zqk
