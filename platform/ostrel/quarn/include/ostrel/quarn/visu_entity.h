#pragma once
// A visualization element, as an entity reference names it.
#include "ostrel/quarn/identified_entity.h"

// Stands in for the engine's visualization-element reference; GetID answers the element's id.
class QOBOstVisuEntity : public ostrel::quarn::detail::IdentifiedEntity {
public:
    QOBOstVisuEntity() = default;
};
