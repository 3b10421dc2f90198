#pragma once
// The units of a material's properties. The caller makes a fresh unit object and the
// material's property getter fills it; each getter here answers whether the unit has that
// part and fills its out-values only then (the unit text: an empty text otherwise). They stand
// in for the engine's six unit classes and record nothing for tests.
#include "ostrel/enums/unit_enums.h"
#include "ostrel/quarn/wstring.h"

#include <cstdint>
#include <optional>
#include <string>

class QOBOstMiscMaterial;

class QOBOstMiscMaterialPropertyUnit {
public:
    bool GetUnitString(QOBOstWString& text) const;

protected:
    friend class QOBOstMiscMaterial;
    std::optional<std::wstring> m_text;
};

namespace ostrel::quarn::detail {

// One component as the unit object keeps it: its exponent and the engine's unit number.
struct UnitComponentValue {
    std::int32_t dimension = 0;
    std::int32_t unit = 0;
};

// The mass, length and time components of every unit but the dimensionless one.
class MechanicalUnitParts : public QOBOstMiscMaterialPropertyUnit {
public:
    bool GetMassComponent(std::int32_t& dimension, QOBOstMassUnitType& unit) const;
    bool GetLengthComponent(std::int32_t& dimension, QOBOstLengthUnitType& unit) const;
    bool GetTimeComponent(std::int32_t& dimension, QOBOstTimeUnitType& unit) const;

protected:
    friend class ::QOBOstMiscMaterial;
    std::optional<UnitComponentValue> m_mass;
    std::optional<UnitComponentValue> m_length;
    std::optional<UnitComponentValue> m_time;
};

// The thermal units add a temperature component.
class ThermalUnitParts : public MechanicalUnitParts {
public:
    bool GetTemperatureComponent(std::int32_t& dimension, QOBOstTemperatureUnitType& unit) const;

protected:
    friend class ::QOBOstMiscMaterial;
    std::optional<UnitComponentValue> m_temperature;
};

}  // namespace ostrel::quarn::detail

class QOBOstMiscMaterialPropertyDimensionlessUnit : public QOBOstMiscMaterialPropertyUnit {};
class QOBOstMiscMaterialPropertyDensityUnit : public ostrel::quarn::detail::MechanicalUnitParts {};
class QOBOstMiscMaterialPropertyPressureUnit : public ostrel::quarn::detail::MechanicalUnitParts {};
class QOBOstMiscMaterialPropertyThermalCondUnit : public ostrel::quarn::detail::ThermalUnitParts {};
class QOBOstMiscMaterialPropertyThermalExpansionUnit : public ostrel::quarn::detail::ThermalUnitParts {};
class QOBOstMiscMaterialPropertySpecificHeatUnit : public ostrel::quarn::detail::ThermalUnitParts {};
