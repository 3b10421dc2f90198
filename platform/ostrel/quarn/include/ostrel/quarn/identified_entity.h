#pragma once
// What the part-level references that carry an id share: the visualization element and the
// manufacturing feature.
#include "ostrel/quarn/wstring.h"

#include <memory>

namespace ostrel::model {
struct EntityRef;
}  // namespace ostrel::model

namespace ostrel::quarn::detail {

struct EntityAccess;

class IdentifiedEntity {
public:
    // The id; false when the entity reports none (and for an empty handle).
    bool GetID(QOBOstWString& id) const;

protected:
    IdentifiedEntity() = default;

private:
    friend struct EntityAccess;
    std::shared_ptr<const ostrel::model::EntityRef> m_ref;
};

}  // namespace ostrel::quarn::detail
