#pragma once
#include "core/frame/serializable.h"
#include "zqk_api/exchange_object.h"

#include <memory>
#include <string>
#include <string_view>

namespace zqk {

// The envelope in which one exchange object travels on a queue.
// Text form: {"class": <objectName of the record>, "data": <the record's JSON payload>}
//
// Reading makes a fresh record of the named class through ExchangeObjectFactory. With
// delayed loading on, a record that supportsDelayedLoading() keeps its payload unread until
// its load() (the payload is parsed once, with the envelope, and kept as a JSON value);
// every other record reads its payload at once.
class ExchangeObjectWrapper : public mp::ISerializable {
public:
    void set(std::shared_ptr<IExchangeObject> object) { m_object = std::move(object); }
    const std::shared_ptr<IExchangeObject>& get() const { return m_object; }
    void setDelayedLoading(bool delayed) { m_delayedLoading = delayed; }
    bool delayedLoading() const { return m_delayedLoading; }

    // Raises std::logic_error when no object is set. An object that still keeps an unread
    // payload is loaded first, so what is written is its whole content.
    void writeObject(std::wostream& out) const override;
    // Raises JsonReadError when the text is not an envelope, names no class, names a class
    // nobody registered, or carries no "data". The wrapper keeps its object then.
    void readObject(std::wistream& in) override;

    // The text writeObject writes, written straight from the record's fields (no JSON
    // value is built for records with a field table).
    std::wstring text() const;
    // The same as readObject, over a text parsed where it lies.
    void readText(std::wstring_view text);

    // The envelope as a JSON value; its text is the text above.
    void writeJson(JsonValue& value, JsonAllocator& allocator) const;
    // The same as readObject, over a whole document that the wrapper may take apart.
    void readDocument(std::unique_ptr<JsonDocument> document);

private:
    // The object, loaded first when it still keeps an unread payload.
    const IExchangeObject& objectToWrite() const;

    std::shared_ptr<IExchangeObject> m_object;
    bool m_delayedLoading = false;
};

}  // namespace zqk
