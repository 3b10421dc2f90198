#pragma once
// What every manufacturing feature shares: id, linked elements, name and pattern.
#include "ostrel/quarn/misc_entity_iterator.h"
#include "ostrel/quarn/wstring.h"

#include <cstdint>
#include <memory>

namespace ostrel::model {
struct MfgObject;
}  // namespace ostrel::model
namespace ostrel::quarn::detail {
struct ReadOutSource;
}  // namespace ostrel::quarn::detail

// The entity references of the manufacturing read-out.
using QOBOstMfgEntityIterator = QOBOstMiscEntityIterator;

// Stands in for the engine's manufacturing object. Records nothing for tests; an empty handle
// raises the invalid-request error (2006).
class QOBOstMfgObject {
public:
    QOBOstMfgObject() = default;
    QOBOstMfgObject(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                    const ostrel::model::MfgObject& object);

    // False, leaving it alone, when the object has no id.
    bool GetID(QOBOstWString& id) const;
    QOBOstMfgEntityIterator GetLinkedElementIterator() const;

protected:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;

private:
    const ostrel::model::MfgObject* m_object = nullptr;
};
