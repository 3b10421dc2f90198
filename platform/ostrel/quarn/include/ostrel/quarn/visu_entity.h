#pragma once
// A visualization element, as an entity reference names it.
#include "ostrel/quarn/wstring.h"

#include <memory>

namespace ostrel::model {
struct EntityRef;
}  // namespace ostrel::model
namespace ostrel::quarn::detail {
struct EntityAccess;
}  // namespace ostrel::quarn::detail

// Stands in for the engine's visualization-element reference.
class QOBOstVisuEntity {
public:
    QOBOstVisuEntity() = default;

    // The element's id; false when it reports none (and for an empty handle).
    bool GetID(QOBOstWString& id) const;

private:
    friend struct ostrel::quarn::detail::EntityAccess;
    std::shared_ptr<const ostrel::model::EntityRef> m_ref;
};
