// A part's material: its name, up to eight physical properties with their units, the
// elements it is linked to, and whether it is the part's own.
#include "import_quarn/importer.h"
#include "import_quarn/material_unit_converter.h"
#include "import_quarn/step_prologue.h"
#include "model/enums/result_translations.h"
#include "unit_component_step.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zqk::ostrel::quarn {
namespace {

using Key = ExcMiscMaterial::EProperty;

// A property the engine reports, with its value; null when it reports none.
template <class EngineUnit, class Getter>
std::shared_ptr<ExcMiscMaterialProperty> readProperty(const QOBOstMiscMaterial& material, Getter getter,
                                                      EngineUnit& unit) {
    // The start value is not a fallback: when the getter returns false, no property is made and
    // the zero is dropped. The same getter call also fills the caller's unit, which later steps
    // read.
    double value = 0.0;
    if (!(material.*getter)(value, unit)) return nullptr;
    auto property = std::make_shared<ExcMiscMaterialProperty>();
    property->setValue(value);
    return property;
}

// A property with a unit of components: its value, then the unit text, mass, length and time.
template <class EngineUnit, class Getter>
std::shared_ptr<ExcMiscMaterialProperty> readWithUnitSteps(const QOBOstMiscMaterial& material, Getter getter,
                                                           EngineUnit& unit) {
    // Has to come first, because this read fills the unit that the four steps below take apart.
    // They write into the property's unit record and leave its value alone.
    auto property = readProperty(material, getter, unit);
    if (!property) return nullptr;
    processMaterialPropertyUnitSring(unit, property);
    processMaterialPropertyUnitMass(unit, property);
    processMaterialPropertyUnitLength(unit, property);
    processMaterialPropertyUnitTime(unit, property);
    return property;
}

// A property the engine does not report leaves its key unset in the record, so a reader can tell
// "absent" from a value of zero. EngineUnit cannot be deduced from the arguments and is named at
// each call.
template <class EngineUnit, class Getter>
void convertMechanical(const QOBOstMiscMaterial& material, Getter getter, Key key, ExcMiscMaterial& record) {
    // A fresh unit for each property: Young's modulus, yield strength and shear modulus share a
    // unit type but no unit data.
    EngineUnit unit;
    if (auto property = readWithUnitSteps(material, getter, unit)) record.set(key, std::move(property));
}

// The thermal units add a temperature component, read here without a step of its own.
template <class EngineUnit, class Getter>
void convertThermal(const QOBOstMiscMaterial& material, Getter getter, Key key, ExcMiscMaterial& record) {
    EngineUnit unit;
    auto property = readWithUnitSteps(material, getter, unit);
    if (!property) return;
    // The lambda adapts the engine's getter to the shared component reader, which also takes the
    // function that translates the unit type. A null result leaves the temperature link unset, and
    // the property is still stored.
    auto temperature = readUnitComponent<ETemperatureUnitType, QOBOstTemperatureUnitType>(
        [&](std::int32_t& dimension, QOBOstTemperatureUnitType& engineUnit) {
            return unit.GetTemperatureComponent(dimension, engineUnit);
        },
        toZqkTemperatureUnitType);
    if (temperature) property->unit().setTemperature(std::move(temperature));
    // Comes last because the move gives the property away; the temperature has to be in place
    // before it.
    record.set(key, std::move(property));
}

}  // namespace

// Fills an existing record that the caller provides and that must not be null. The properties are
// read independently, so one that is missing does not stop those after it.
void IImporter::process(const QOBOstMiscMaterial& material, const std::shared_ptr<ExcMiscMaterial>& record) {
    ZQK_QUARN_STEP();
    QOBOstWString name;
    // When no name is reported, the record keeps the name it had.
    if (material.GetMaterialName(name)) record->setName(name.ToWChar());
    ExcMiscMaterial& target = *record;
    convertMechanical<QOBOstMiscMaterialPropertyDensityUnit>(material, &QOBOstMiscMaterial::GetMaterialDensity,
                                                             Key::Density, target);
    convertMechanical<QOBOstMiscMaterialPropertyPressureUnit>(material, &QOBOstMiscMaterial::GetMaterialYoungsModulus,
                                                              Key::YoungsModulus, target);
    {
        // A ratio has no unit: its five links stay null.
        QOBOstMiscMaterialPropertyDimensionlessUnit unit;
        // Calls readProperty directly and skips the unit steps. The list of instantiations in
        // material_unit_converter has no entry for the dimensionless unit either.
        auto property = readProperty(material, &QOBOstMiscMaterial::GetMaterialPoissonsRatio, unit);
        if (property) target.set(Key::PoissonsRatio, std::move(property));
    }
    convertMechanical<QOBOstMiscMaterialPropertyPressureUnit>(material, &QOBOstMiscMaterial::GetMaterialYieldStrength,
                                                              Key::YieldStrength, target);
    convertThermal<QOBOstMiscMaterialPropertyThermalCondUnit>(
        material, &QOBOstMiscMaterial::GetMaterialThermalConductivity, Key::ThermalConductivity, target);
    convertThermal<QOBOstMiscMaterialPropertyThermalExpansionUnit>(
        material, &QOBOstMiscMaterial::GetMaterialThermalExpansionCoefficient, Key::ThermalExpansionCoefficient,
        target);
    convertThermal<QOBOstMiscMaterialPropertySpecificHeatUnit>(material, &QOBOstMiscMaterial::GetMaterialSpecificHeat,
                                                               Key::SpecificHeat, target);
    convertMechanical<QOBOstMiscMaterialPropertyPressureUnit>(material, &QOBOstMiscMaterial::GetMaterialShearModulus,
                                                              Key::ShearModulus, target);
    const std::size_t linkedCount = material.GetLinkedElementsCount();
    // An element the engine cannot deliver is skipped without a gap: with a count of 3 and a
    // failure at index 1, the record receives two elements, in index order.
    for (std::size_t i = 0; i < linkedCount; ++i) {
        QOBOstEntity element;
        if (material.GetLinkedElementAt(i, element)) target.addLinkedElement(entityConverter.convert(element));
    }
    // Set whether or not a name, property or linked element was found.
    target.setPartLevelMaterial(material.IsPartLevelMaterial());
}

}  // namespace zqk::ostrel::quarn
