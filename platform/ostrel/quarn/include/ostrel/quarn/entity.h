#pragma once
// The engine's reference to a model entity, as the read-outs (visualization, PMI, misc data,
// manufacturing features) hand it out.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace ostrel::model {
struct EntityRef;
}  // namespace ostrel::model
namespace ostrel::quarn::detail {
struct EntityScopeData;
struct EntityAccess;
}  // namespace ostrel::quarn::detail

class QOBOstInstanceEntity;
class QOBOstTeskEntity;
class QOBOstVisuEntity;
class QOBOstMfgFeatureEntity;

// What an entity reference names. Numbers without a name here (4, 5, ...) are handed out as
// the file gives them.
enum class QOBOstEntityType : std::int32_t {
    Unknown = 0,
    Model = 1,       // the whole model
    Instance = 2,    // a product-structure instance, through its instance path
    Tesk = 3,        // a kernel entity of the part
    Visu = 6,        // a visualization element
    MfgFeature = 7,  // a manufacturing feature
};

// Stands in for the engine's entity reference: a light handle that keeps what it was read
// from alive. Below the part, a reference walks its instance path one instance at a time:
// GetInstanceEntity answers the next instance and, through it, the reference one level
// deeper; GetPartEntity answers true only once the walk has reached the part and the
// reference is of the asked kind. An instance the structure does not have ends the walk
// there, so such a reference never reaches its part.
class QOBOstEntity {
public:
    QOBOstEntity() = default;

    // Unknown for a default-constructed handle.
    QOBOstEntityType GetEntityType() const;
    // The next instance of the path; false at the part level or when the structure has no
    // instance of that persistent id there.
    bool GetInstanceEntity(QOBOstInstanceEntity& instance) const;
    bool GetPartEntity(QOBOstTeskEntity& entity) const;
    bool GetPartEntity(QOBOstVisuEntity& entity) const;
    bool GetPartEntity(QOBOstMfgFeatureEntity& entity) const;

private:
    friend struct ostrel::quarn::detail::EntityAccess;
    bool atPartLevel(QOBOstEntityType type) const;

    std::shared_ptr<const ostrel::quarn::detail::EntityScopeData> m_scope;
    std::shared_ptr<const ostrel::model::EntityRef> m_ref;
    std::size_t m_depth = 0;  // instances of the path walked so far
    // The reference (by index in the structure) whose instances hold the next step; past the
    // end: the structure's roots.
    std::size_t m_within = static_cast<std::size_t>(-1);
};
