#pragma once
// A manufacturing feature, as an entity reference names it.
#include "ostrel/quarn/identified_entity.h"

// Stands in for the engine's manufacturing-feature reference; GetID answers the feature's id.
class QOBOstMfgFeatureEntity : public ostrel::quarn::detail::IdentifiedEntity {
public:
    QOBOstMfgFeatureEntity() = default;
};
