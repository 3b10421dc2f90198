/*
 * Splits the unit of a material property into a text and its mass, length and time parts, and
 * stores each in the property's unit record. The three component steps share one pattern:
 * readUnitComponent calls the engine's getter and translates the unit type, and a null result
 * leaves that link unset. The steps write to different links, so they do not depend on each other,
 * but the engine unit must have been filled beforehand. Explicit instantiations at the end cover
 * the five unit classes in use.
 */
#include "import_quarn/material_unit_converter.h"

#include "import_quarn/step_prologue.h"
#include "model/enums/result_translations.h"
#include "unit_component_step.h"

#include <cstdint>

namespace zqk::ostrel::quarn {

// Differs from the component steps: the text record is created and linked every time. The result
// of GetUnitString is not checked, so a unit without text still yields a record.
template <class EngineUnit>
void processMaterialPropertyUnitSring(const EngineUnit& unit,
                                      const std::shared_ptr<ExcMiscMaterialProperty>& property) {
    ZQK_QUARN_STEP();
    QOBOstWString text;
    unit.GetUnitString(text);
    auto record = std::make_shared<ExcMiscMaterialPropertyUnit>();
    record->setUnits(text.ToWChar());
    property->unit().setText(std::move(record));
}

// The getter delivers a dimension and an engine unit type through its two reference parameters.
// The lambda hides which component is asked for, so readUnitComponent needs only the types and the
// translation function.
template <class EngineUnit>
void processMaterialPropertyUnitMass(const EngineUnit& unit, const std::shared_ptr<ExcMiscMaterialProperty>& property) {
    ZQK_QUARN_STEP();
    auto component = readUnitComponent<EMassUnitType, QOBOstMassUnitType>(
        [&](std::int32_t& dimension, QOBOstMassUnitType& engineUnit) {
            return unit.GetMassComponent(dimension, engineUnit);
        },
        toZqkMassUnitType);
    if (component) property->unit().setMass(std::move(component));
}

template <class EngineUnit>
void processMaterialPropertyUnitLength(const EngineUnit& unit,
                                       const std::shared_ptr<ExcMiscMaterialProperty>& property) {
    ZQK_QUARN_STEP();
    auto component = readUnitComponent<ELengthUnitType, QOBOstLengthUnitType>(
        [&](std::int32_t& dimension, QOBOstLengthUnitType& engineUnit) {
            return unit.GetLengthComponent(dimension, engineUnit);
        },
        toZqkLengthUnitType);
    // The move hands the component over to the property; the test keeps an absent length from
    // overwriting the link with null.
    if (component) property->unit().setLength(std::move(component));
}

template <class EngineUnit>
void processMaterialPropertyUnitTime(const EngineUnit& unit, const std::shared_ptr<ExcMiscMaterialProperty>& property) {
    ZQK_QUARN_STEP();
    auto component = readUnitComponent<ETimeUnitType, QOBOstTimeUnitType>(
        [&](std::int32_t& dimension, QOBOstTimeUnitType& engineUnit) {
            return unit.GetTimeComponent(dimension, engineUnit);
        },
        toZqkTimeUnitType);
    if (component) property->unit().setTime(std::move(component));
}

// The template bodies live in this source file, so other files can link only against the
// instantiations made here. A new unit class that goes through readWithUnitSteps needs its own
// line in the list below.
#define ZQK_MATERIAL_UNIT_STEPS(EngineUnit)                                                                       \
    template void processMaterialPropertyUnitSring<EngineUnit>(const EngineUnit&,                                 \
                                                               const std::shared_ptr<ExcMiscMaterialProperty>&);  \
    template void processMaterialPropertyUnitMass<EngineUnit>(const EngineUnit&,                                  \
                                                              const std::shared_ptr<ExcMiscMaterialProperty>&);   \
    template void processMaterialPropertyUnitLength<EngineUnit>(const EngineUnit&,                                \
                                                                const std::shared_ptr<ExcMiscMaterialProperty>&); \
    template void processMaterialPropertyUnitTime<EngineUnit>(const EngineUnit&,                                  \
                                                              const std::shared_ptr<ExcMiscMaterialProperty>&);

// Temperature has no step here: the thermal conversion in material_converter reads it itself.
ZQK_MATERIAL_UNIT_STEPS(QOBOstMiscMaterialPropertyDensityUnit)
ZQK_MATERIAL_UNIT_STEPS(QOBOstMiscMaterialPropertyPressureUnit)
ZQK_MATERIAL_UNIT_STEPS(QOBOstMiscMaterialPropertyThermalCondUnit)
ZQK_MATERIAL_UNIT_STEPS(QOBOstMiscMaterialPropertyThermalExpansionUnit)
ZQK_MATERIAL_UNIT_STEPS(QOBOstMiscMaterialPropertySpecificHeatUnit)
#undef ZQK_MATERIAL_UNIT_STEPS

}  // namespace zqk::ostrel::quarn
