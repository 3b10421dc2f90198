/*
 * Answers queries on the unit objects that QOBOstMiscMaterial fills, covering the unit's text and
 * its mass, length, time and temperature components.
 */
#include "ostrel/quarn/misc_material_units.h"

namespace {

// Common body of the component getters. An absent component leaves both outputs as they were. The
// unit number is cast directly, so each public unit enum must match the numbering stored in the
// model.
template <class UnitType>
bool component(const std::optional<ostrel::quarn::detail::UnitComponentValue>& value, std::int32_t& dimension,
               UnitType& unit) {
    if (!value) return false;
    dimension = value->dimension;
    unit = static_cast<UnitType>(value->unit);
    return true;
}

}  // namespace

// Differs from the component getters in that text is overwritten even on failure: without a unit
// text it becomes an empty string and the result is false.
bool QOBOstMiscMaterialPropertyUnit::GetUnitString(QOBOstWString& text) const {
    text = m_text ? QOBOstWString(*m_text) : QOBOstWString();
    return m_text.has_value();
}

namespace ostrel::quarn::detail {

bool MechanicalUnitParts::GetMassComponent(std::int32_t& dimension, QOBOstMassUnitType& unit) const {
    return component(m_mass, dimension, unit);
}

bool MechanicalUnitParts::GetLengthComponent(std::int32_t& dimension, QOBOstLengthUnitType& unit) const {
    return component(m_length, dimension, unit);
}

bool MechanicalUnitParts::GetTimeComponent(std::int32_t& dimension, QOBOstTimeUnitType& unit) const {
    return component(m_time, dimension, unit);
}

bool ThermalUnitParts::GetTemperatureComponent(std::int32_t& dimension, QOBOstTemperatureUnitType& unit) const {
    return component(m_temperature, dimension, unit);
}

}  // namespace ostrel::quarn::detail
