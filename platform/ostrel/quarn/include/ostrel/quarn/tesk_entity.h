#pragma once
// A kernel entity of a part, as an entity reference names it.
#include <memory>

class ENTITY;

namespace ostrel::model {
struct EntityRef;
}  // namespace ostrel::model
namespace ostrel::quarn::detail {
struct EntityScopeData;
struct EntityAccess;
}  // namespace ostrel::quarn::detail

// Stands in for the engine's kernel-entity reference. It resolves at each GetTeskEntity
// against the live entities of the part result that handed it out: the body by its index
// in the part, then its face, edge or vertex by index, or its transform.
class QOBOstTeskEntity {
public:
    QOBOstTeskEntity() = default;

    // The kernel entity, or null when it resolves to none: an empty handle, a reference of
    // no part result, a body or element the part does not have, a body without transform,
    // entities already released or a result that is gone.
    ENTITY* GetTeskEntity() const;

private:
    friend struct ostrel::quarn::detail::EntityAccess;
    std::shared_ptr<const ostrel::quarn::detail::EntityScopeData> m_scope;
    std::shared_ptr<const ostrel::model::EntityRef> m_ref;
};
