#pragma once
// One step of an entity reference's instance path.
#include "ostrel/quarn/entity.h"
#include "ostrel/quarn/input_ps_instance.h"

// Stands in for the engine's instance entity: the instance a reference passes through, and
// the reference from one level below it.
class QOBOstInstanceEntity {
public:
    QOBOstInstanceEntity() = default;

    // The instance of the product structure (an invalid handle for an empty step).
    QOBOstInputPSInstance GetInstance() const { return m_instance; }
    // The reference one instance deeper.
    QOBOstEntity GetEntity() const { return m_entity; }

private:
    friend struct ostrel::quarn::detail::EntityAccess;
    QOBOstInputPSInstance m_instance;
    QOBOstEntity m_entity;
};
