#pragma once
#include "zqk_api/json_object.h"

#include <cstddef>
#include <memory>
#include <string>

namespace zqk {

class JsonTextWriter;

// A top-level exchange record: the kind of object that travels on a queue inside an
// ExchangeObjectWrapper.
//
// Payload storage: an object read with delayed loading keeps its payload aside, as a parsed
// value or as the unparsed text it came in, and answers isLoaded() false until load() reads
// it (parsing the text first). Objects made in the process answer false
// as well (nothing was ever stored) until load() is called; load() on them has nothing to
// read and only marks them loaded. Classes whose payload lives elsewhere (block geometry in
// shared memory) override isLoaded() and load().
class IExchangeObject : public IJsonObject {
public:
    // The class's constant name; it is also the envelope's class name and the factory key.
    virtual std::wstring objectName() const = 0;
    virtual std::shared_ptr<IExchangeObject> clone() const = 0;
    // The two constant answers of each class (both the same for every class that has them).
    // supportsDelayedLoading: a delayed-loading envelope keeps this object's payload until
    // load(); otherwise the envelope reads the payload at once.
    virtual bool supportsDelayedLoading() const = 0;
    // carriesModelData: the object is model data (structure, visualization, mechanical data),
    // not a control object (progress, stage end, message).
    virtual bool carriesModelData() const = 0;

    virtual bool isLoaded() const { return m_loaded; }
    // Reads the kept payload, if any, through readObject and marks the object loaded.
    // readObject logs and skips what it cannot take, so this answers true; classes with
    // their own storage answer false when their payload cannot be had. A payload kept as text
    // that is not one JSON value raises JsonReadError; it stays kept and the object unloaded.
    virtual bool load();
    // Writes the record's JSON payload as text, the same text as writeObject's value gives.
    // The field-table records write it straight from their fields; this one builds the value
    // and writes it. Raises JsonWriteError for a value JSON cannot carry.
    virtual void writeText(JsonTextWriter& writer) const;

    // Used by the envelope: keeps a payload for a later load(). The document's root is the
    // payload value.
    void keepPayload(std::unique_ptr<JsonDocument> payload);
    // The same for a payload still unparsed: `length` characters of `text` from `offset`.
    void keepPayloadText(std::shared_ptr<const std::wstring> text, std::size_t offset, std::size_t length);
    bool hasKeptPayload() const { return m_payload != nullptr || m_payloadText != nullptr; }

protected:
    IExchangeObject() = default;
    // A copy of an object that still keeps its payload keeps its own copy of it, so a clone
    // loads to the same content as the original.
    IExchangeObject(const IExchangeObject& other);
    IExchangeObject& operator=(const IExchangeObject& other);
    void setLoaded(bool loaded) { m_loaded = loaded; }

private:
    std::unique_ptr<JsonDocument> m_payload;
    // Shared, never changed: copies of the object share it.
    std::shared_ptr<const std::wstring> m_payloadText;
    std::size_t m_payloadOffset = 0;
    std::size_t m_payloadLength = 0;
    bool m_loaded = false;
};

using IExchangeObjectPtr = std::shared_ptr<IExchangeObject>;

}  // namespace zqk
