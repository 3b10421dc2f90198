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
// its load(); every other record reads its payload at once. A text read with delayed
// loading that has the exact form this wrapper writes ({"class":"<name>","data":<payload>},
// nothing else) keeps its payload as unparsed text, so the thread that receives it only finds
// the class; the payload's faults then come out of load(). Any other text is parsed whole
// at once and its payload kept as a JSON value.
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
    // The same, over a text the wrapper may keep (no copy of a kept payload is made).
    void readText(std::wstring&& text);

    // The envelope as a JSON value; its text is the text above.
    void writeJson(JsonValue& value, JsonAllocator& allocator) const;
    // The same as readObject, over a whole document that the wrapper may take apart.
    void readDocument(std::unique_ptr<JsonDocument> document);

private:
    // Keeps the payload of a text of the written form unparsed; false for any other text.
    bool keepPayloadUnparsed(std::shared_ptr<const std::wstring>& text);
    // The object, loaded first when it still keeps an unread payload.
    const IExchangeObject& objectToWrite() const;

    std::shared_ptr<IExchangeObject> m_object;
    bool m_delayedLoading = false;
};

}  // namespace zqk
