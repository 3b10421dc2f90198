/*
 * Reads one material of the model: its name, its physical properties with their units, and the
 * elements linked to it. The property getters share one path: material() fetches the model
 * element, read() tests whether the property is present and copies the value, and a fill()
 * overload translates the unit. Mechanical units carry text, mass, length and time, thermal units
 * add a temperature, and dimensionless units have the text alone. Absent properties are reported
 * by false.
 */
#include "ostrel/quarn/misc_material.h"

#include "ostrel/model/model_misc.h"
#include "read_out_iterator_impl.h"
#include "wide_text.h"

template class QOBOstReadOutIterator<QOBOstMiscMaterial, ostrel::model::Material>;

namespace {

// Keeps absence as absence, so a unit getter can later tell a missing component from one whose
// dimension is 0.
std::optional<ostrel::quarn::detail::UnitComponentValue> componentOf(
    const std::optional<ostrel::model::UnitComponent>& component) {
    if (!component) return std::nullopt;
    return ostrel::quarn::detail::UnitComponentValue{component->dimension, component->unit};
}

// Converts only text that is present; missing text stays nullopt and does not become an empty
// string.
std::optional<std::wstring> textOf(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return ostrel::quarn::utf8ToWide(*text);
}

}  // namespace

// The three fill overloads are told apart by the model's unit type, so pairing a property with a
// public unit class of the wrong kind fails to compile.
void QOBOstMiscMaterial::fill(const ostrel::model::DimensionlessUnit& from, QOBOstMiscMaterialPropertyUnit& to) {
    to.m_text = textOf(from.text);
}

void QOBOstMiscMaterial::fill(const ostrel::model::MechanicalUnit& from,
                              ostrel::quarn::detail::MechanicalUnitParts& to) {
    fillTextMassLengthTime(from, to);
}

// ThermalUnitParts is also passed as a MechanicalUnitParts here, so the shared components go
// through the common helper and only the temperature is left to add.
void QOBOstMiscMaterial::fill(const ostrel::model::ThermalUnit& from, ostrel::quarn::detail::ThermalUnitParts& to) {
    fillTextMassLengthTime(from, to);
    to.m_temperature = componentOf(from.temperature);
}

// A template because the mechanical and thermal model units are separate types that need only
// share these four field names. Every field is assigned, even when absent, so a unit object reused
// for a second property keeps nothing from the first.
template <class From>
void QOBOstMiscMaterial::fillTextMassLengthTime(const From& from, ostrel::quarn::detail::MechanicalUnitParts& to) {
    static_cast<QOBOstMiscMaterialPropertyUnit&>(to).m_text = textOf(from.text);
    to.m_mass = componentOf(from.mass);
    to.m_length = componentOf(from.length);
    to.m_time = componentOf(from.time);
}

// Property is an optional-like type with a value and a unit. When it is empty, value and unit are
// left untouched, so the caller must look at the result before using either.
template <class Property, class Unit>
bool QOBOstMiscMaterial::read(const Property& property, double& value, Unit& unit) {
    if (!property) return false;
    value = property->value;
    fill(property->unit, unit);
    return true;
}

// Single access point to the element. The call argument is the name of the public method, which
// elementOf receives along with the pointer, so a new getter should pass its own name.
const ostrel::model::Material& QOBOstMiscMaterial::material(const char* call) const {
    return ostrel::quarn::detail::elementOf(m_material, call);
}

QOBOstMiscMaterial::QOBOstMiscMaterial(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                       const ostrel::model::Material& material)
    : m_source(std::move(source)), m_material(&material) {}

// The name is optional in the model; without one, the caller's string is not changed.
bool QOBOstMiscMaterial::GetMaterialName(QOBOstWString& name) const {
    const auto& text = material("QOBOstMiscMaterial::GetMaterialName").name;
    if (!text) return false;
    name = ostrel::quarn::utf8ToWide(*text);
    return true;
}

bool QOBOstMiscMaterial::GetMaterialDensity(double& value, QOBOstMiscMaterialPropertyDensityUnit& unit) const {
    return read(material("QOBOstMiscMaterial::GetMaterialDensity").density, value, unit);
}

bool QOBOstMiscMaterial::GetMaterialYoungsModulus(double& value, QOBOstMiscMaterialPropertyPressureUnit& unit) const {
    return read(material("QOBOstMiscMaterial::GetMaterialYoungsModulus").youngsModulus, value, unit);
}

bool QOBOstMiscMaterial::GetMaterialPoissonsRatio(double& value,
                                                  QOBOstMiscMaterialPropertyDimensionlessUnit& unit) const {
    return read(material("QOBOstMiscMaterial::GetMaterialPoissonsRatio").poissonsRatio, value, unit);
}

bool QOBOstMiscMaterial::GetMaterialYieldStrength(double& value, QOBOstMiscMaterialPropertyPressureUnit& unit) const {
    return read(material("QOBOstMiscMaterial::GetMaterialYieldStrength").yieldStrength, value, unit);
}

bool QOBOstMiscMaterial::GetMaterialThermalConductivity(double& value,
                                                        QOBOstMiscMaterialPropertyThermalCondUnit& unit) const {
    return read(material("QOBOstMiscMaterial::GetMaterialThermalConductivity").thermalConductivity, value, unit);
}

bool QOBOstMiscMaterial::GetMaterialThermalExpansionCoefficient(
    double& value, QOBOstMiscMaterialPropertyThermalExpansionUnit& unit) const {
    return read(material("QOBOstMiscMaterial::GetMaterialThermalExpansionCoefficient").thermalExpansionCoefficient,
                value, unit);
}

bool QOBOstMiscMaterial::GetMaterialSpecificHeat(double& value,
                                                 QOBOstMiscMaterialPropertySpecificHeatUnit& unit) const {
    return read(material("QOBOstMiscMaterial::GetMaterialSpecificHeat").specificHeat, value, unit);
}

bool QOBOstMiscMaterial::GetMaterialShearModulus(double& value, QOBOstMiscMaterialPropertyPressureUnit& unit) const {
    return read(material("QOBOstMiscMaterial::GetMaterialShearModulus").shearModulus, value, unit);
}

// Counts all links, including those without an entity, so it is the upper bound for the index of
// GetLinkedElementAt and not the number of elements that call can deliver.
std::size_t QOBOstMiscMaterial::GetLinkedElementsCount() const {
    return material("QOBOstMiscMaterial::GetLinkedElementsCount").linkedElements.size();
}

bool QOBOstMiscMaterial::IsPartLevelMaterial() const {
    return material("QOBOstMiscMaterial::IsPartLevelMaterial").partLevel;
}

// False means either an index past the end or a link that holds no entity, so a loop should run up
// to the count and skip failures. With three links of which the second has no entity, the count is
// 3, index 1 gives false and index 2 still delivers an element.
bool QOBOstMiscMaterial::GetLinkedElementAt(std::size_t index, QOBOstEntity& element) const {
    const auto& links = material("QOBOstMiscMaterial::GetLinkedElementAt").linkedElements;
    if (index >= links.size() || !links[index].entity) return false;
    // The stored reference is resolved through the entity scope that the part result placed in the
    // source.
    element = m_source->entities.entity(*links[index].entity);
    return true;
}
