#pragma once
// What the PMI read-out's views, captures and annotations share, and its entity iterator.
#include "ostrel/quarn/misc_entity_iterator.h"
#include "ostrel/quarn/wstring.h"

#include <memory>

namespace ostrel::model {
struct PmiObject;
}  // namespace ostrel::model
namespace ostrel::quarn::detail {
struct ReadOutSource;
}  // namespace ostrel::quarn::detail

// The entity references of the PMI read-out (linked elements, constructed geometry, bodies).
using QOBOstPMIEntityIterator = QOBOstMiscEntityIterator;

// Stands in for the engine's PMI object: name, id and hidden flag as the file gives them.
// Records nothing for tests; an empty handle raises the invalid-request error (2006).
class QOBOstPMIObject {
public:
    QOBOstPMIObject() = default;
    QOBOstPMIObject(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                    const ostrel::model::PmiObject& object);

    QOBOstWString GetName() const;
    QOBOstWString GetID() const;
    bool IsHidden() const;

protected:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;

private:
    const ostrel::model::PmiObject* m_object = nullptr;
};
