#pragma once
// A material of a part's misc data.
#include "ostrel/quarn/entity.h"
#include "ostrel/quarn/misc_material_units.h"
#include "ostrel/quarn/read_out_iterator.h"
#include "ostrel/quarn/wstring.h"

#include <cstddef>
#include <memory>

namespace ostrel::model {
struct Material;
struct DimensionlessUnit;
struct MechanicalUnit;
struct ThermalUnit;
}  // namespace ostrel::model

// Stands in for the engine's material; records nothing for tests. Each property getter fills the value and the caller's unit object and answers true when
// the material has that property; otherwise it leaves both alone.
class QOBOstMiscMaterial {
public:
    QOBOstMiscMaterial() = default;
    QOBOstMiscMaterial(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                       const ostrel::model::Material& material);

    bool GetMaterialName(QOBOstWString& name) const;
    bool GetMaterialDensity(double& value, QOBOstMiscMaterialPropertyDensityUnit& unit) const;
    bool GetMaterialYoungsModulus(double& value, QOBOstMiscMaterialPropertyPressureUnit& unit) const;
    bool GetMaterialPoissonsRatio(double& value, QOBOstMiscMaterialPropertyDimensionlessUnit& unit) const;
    bool GetMaterialYieldStrength(double& value, QOBOstMiscMaterialPropertyPressureUnit& unit) const;
    bool GetMaterialThermalConductivity(double& value, QOBOstMiscMaterialPropertyThermalCondUnit& unit) const;
    bool GetMaterialThermalExpansionCoefficient(double& value,
                                                QOBOstMiscMaterialPropertyThermalExpansionUnit& unit) const;
    bool GetMaterialSpecificHeat(double& value, QOBOstMiscMaterialPropertySpecificHeatUnit& unit) const;
    bool GetMaterialShearModulus(double& value, QOBOstMiscMaterialPropertyPressureUnit& unit) const;
    // One per index of the file, also for those GetLinkedElementAt does not hand out.
    std::size_t GetLinkedElementsCount() const;
    // False, leaving the handle alone, for an index past the end or one the engine hands out
    // no element for.
    bool GetLinkedElementAt(std::size_t index, QOBOstEntity& element) const;
    bool IsPartLevelMaterial() const;

private:
    // Fill the caller's unit object from the file's unit.
    static void fill(const ostrel::model::DimensionlessUnit& from, QOBOstMiscMaterialPropertyUnit& to);
    static void fill(const ostrel::model::MechanicalUnit& from, ostrel::quarn::detail::MechanicalUnitParts& to);
    static void fill(const ostrel::model::ThermalUnit& from, ostrel::quarn::detail::ThermalUnitParts& to);
    template <class From>
    static void fillTextMassLengthTime(const From& from, ostrel::quarn::detail::MechanicalUnitParts& to);
    template <class Property, class Unit>
    static bool read(const Property& property, double& value, Unit& unit);
    const ostrel::model::Material& material(const char* call) const;

    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::Material* m_material = nullptr;
};

using QOBOstMiscMaterialIterator = QOBOstReadOutIterator<QOBOstMiscMaterial, ostrel::model::Material>;
