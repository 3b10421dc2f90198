#include "import_quarn/material_unit_converter.h"

#include "import_quarn/step_prologue.h"
#include "model/enums/result_translations.h"

#include <cstdint>

namespace zqk::ostrel::quarn {

template <class EngineUnit>
void processMaterialPropertyUnitSring(const EngineUnit& unit, const std::shared_ptr<ExcMiscMaterialProperty>& property) {
    ZQK_QUARN_STEP();
    QOBOstWString text;
    unit.GetUnitString(text);
    auto record = std::make_shared<ExcMiscMaterialPropertyUnit>();
    record->setUnits(text.ToWChar());
    property->unit().setText(std::move(record));
}

template <class EngineUnit>
void processMaterialPropertyUnitMass(const EngineUnit& unit, const std::shared_ptr<ExcMiscMaterialProperty>& property) {
    ZQK_QUARN_STEP();
    std::int32_t dimension = 0;
    auto engineUnit = static_cast<QOBOstMassUnitType>(0);
    if (!unit.GetMassComponent(dimension, engineUnit)) return;
    auto component = std::make_shared<ExcUnitComponent<EMassUnitType>>();
    component->setDimension(dimension);
    component->setUnit(toZqkMassUnitType(engineUnit));
    property->unit().setMass(std::move(component));
}

template <class EngineUnit>
void processMaterialPropertyUnitLength(const EngineUnit& unit,
                                       const std::shared_ptr<ExcMiscMaterialProperty>& property) {
    ZQK_QUARN_STEP();
    std::int32_t dimension = 0;
    auto engineUnit = static_cast<QOBOstLengthUnitType>(0);
    if (!unit.GetLengthComponent(dimension, engineUnit)) return;
    auto component = std::make_shared<ExcUnitComponent<ELengthUnitType>>();
    component->setDimension(dimension);
    component->setUnit(toZqkLengthUnitType(engineUnit));
    property->unit().setLength(std::move(component));
}

template <class EngineUnit>
void processMaterialPropertyUnitTime(const EngineUnit& unit, const std::shared_ptr<ExcMiscMaterialProperty>& property) {
    ZQK_QUARN_STEP();
    std::int32_t dimension = 0;
    auto engineUnit = static_cast<QOBOstTimeUnitType>(0);
    if (!unit.GetTimeComponent(dimension, engineUnit)) return;
    auto component = std::make_shared<ExcUnitComponent<ETimeUnitType>>();
    component->setDimension(dimension);
    component->setUnit(toZqkTimeUnitType(engineUnit));
    property->unit().setTime(std::move(component));
}

#define ZQK_MATERIAL_UNIT_STEPS(EngineUnit)                                                                        \
    template void processMaterialPropertyUnitSring<EngineUnit>(const EngineUnit&,                                  \
                                                               const std::shared_ptr<ExcMiscMaterialProperty>&);   \
    template void processMaterialPropertyUnitMass<EngineUnit>(const EngineUnit&,                                   \
                                                              const std::shared_ptr<ExcMiscMaterialProperty>&);    \
    template void processMaterialPropertyUnitLength<EngineUnit>(const EngineUnit&,                                 \
                                                                const std::shared_ptr<ExcMiscMaterialProperty>&);  \
    template void processMaterialPropertyUnitTime<EngineUnit>(const EngineUnit&,                                   \
                                                              const std::shared_ptr<ExcMiscMaterialProperty>&);

ZQK_MATERIAL_UNIT_STEPS(QOBOstMiscMaterialPropertyDensityUnit)
ZQK_MATERIAL_UNIT_STEPS(QOBOstMiscMaterialPropertyPressureUnit)
ZQK_MATERIAL_UNIT_STEPS(QOBOstMiscMaterialPropertyThermalCondUnit)
ZQK_MATERIAL_UNIT_STEPS(QOBOstMiscMaterialPropertyThermalExpansionUnit)
ZQK_MATERIAL_UNIT_STEPS(QOBOstMiscMaterialPropertySpecificHeatUnit)
#undef ZQK_MATERIAL_UNIT_STEPS

}  // namespace zqk::ostrel::quarn
