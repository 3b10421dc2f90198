#include "zqk_api/exchange_object.h"

#include "zqk_api/json_text_writer.h"

namespace zqk {

namespace {
std::unique_ptr<JsonDocument> copyOf(const std::unique_ptr<JsonDocument>& payload) {
    if (!payload) return nullptr;
    auto copy = std::make_unique<JsonDocument>();
    copy->CopyFrom(*payload, copy->GetAllocator());
    return copy;
}
}  // namespace

IExchangeObject::IExchangeObject(const IExchangeObject& other)
    : IJsonObject(other), m_payload(copyOf(other.m_payload)), m_loaded(other.m_loaded) {}

IExchangeObject& IExchangeObject::operator=(const IExchangeObject& other) {
    if (this != &other) {
        m_payload = copyOf(other.m_payload);
        m_loaded = other.m_loaded;
    }
    return *this;
}

bool IExchangeObject::load() {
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
    if (!value.Accept(writer)) throwUnwritableNumber();
}

void IExchangeObject::keepPayload(std::unique_ptr<JsonDocument> payload) {
    m_payload = std::move(payload);
    m_loaded = false;
}

}  // namespace zqk
