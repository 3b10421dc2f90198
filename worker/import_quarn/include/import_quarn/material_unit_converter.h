#pragma once
// The unit of a material property: its text and its mass, length and time components.
// Instantiated for the density, pressure, thermal-conductivity, thermal-expansion and
// specific-heat units of the engine.
#include "ostrel/quarn/misc_material_units.h"
#include "zqk_api/exc/misc.h"

#include <memory>

namespace zqk::ostrel::quarn {

// Attaches a fresh unit text record holding what the engine left, whether or not it
// reported a text.
template <class EngineUnit>
void processMaterialPropertyUnitSring(const EngineUnit& unit, const std::shared_ptr<ExcMiscMaterialProperty>& property);
// Each attaches a fresh component when the engine reports it, and leaves the link alone
// otherwise.
template <class EngineUnit>
void processMaterialPropertyUnitMass(const EngineUnit& unit, const std::shared_ptr<ExcMiscMaterialProperty>& property);
template <class EngineUnit>
void processMaterialPropertyUnitLength(const EngineUnit& unit,
                                       const std::shared_ptr<ExcMiscMaterialProperty>& property);
template <class EngineUnit>
void processMaterialPropertyUnitTime(const EngineUnit& unit, const std::shared_ptr<ExcMiscMaterialProperty>& property);

}  // namespace zqk::ostrel::quarn
