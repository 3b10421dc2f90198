/*
 * Reads property groups, coordinate systems, layers, filters, materials, note parameters,
 * symmetries and display sets, starting from walkPartMisc. Helpers take over wherever a structure
 * repeats, such as units and entity lists. No visitor is involved: entities in layers and display
 * sets are asked for their type and dropped. Engine errors aren't caught here, so the first one
 * thrown leaves the rest of the walk undone.
 */
#pragma once
// Every getter of the misc read-out, for the fuzz target: whatever the file holds, each answers.
#include "ostrel/quarn/all.h"

#include <cstdint>

namespace ostrel_fuzz {

// A template, so any read-out that offers both property iterators can be walked, not just the part
// data passed in below.
template <class Groups>
void walkGroups(const Groups& misc) {
    for (auto user = misc.GetUserPropertiesIterator(); user.Next();) {
        user.Current().GetName();
        for (auto p = user.Current().GetPropertyIterator(); p.Next();) {
            p.Current().GetName();
            p.Current().GetType();
            p.Current().GetValue();
        }
    }
    for (auto bim = misc.GetBimPropertiesIterator(); bim.Next();) {
        bim.CurrentBim().GetName();
        for (auto p = bim.CurrentBim().GetBimPropertyIterator(); p.Next();) {
            p.Current().GetUnit();
            p.Current().GetValueType();
            p.Current().GetValue();
        }
    }
}

inline void walkEntities(QOBOstMiscEntityIterator entities) {
    while (entities.Next()) entities.Current().GetEntityType();
}

// Works for units with mass, length and time components. A dimensionless unit is only asked for
// its string, and a conductivity unit has its temperature component read separately by the caller.
template <class Unit>
void walkUnit(const Unit& unit) {
    QOBOstWString text;
    unit.GetUnitString(text);
    std::int32_t dimension = 0;
    QOBOstMassUnitType mass;
    QOBOstLengthUnitType length;
    QOBOstTimeUnitType time;
    unit.GetMassComponent(dimension, mass);
    unit.GetLengthComponent(dimension, length);
    unit.GetTimeComponent(dimension, time);
}

inline void walkMaterial(const QOBOstMiscMaterial& material) {
    QOBOstWString name;
    double value = 0;
    material.GetMaterialName(name);
    QOBOstMiscMaterialPropertyDensityUnit density;
    // The unit is examined only when the property is present, since the getter fills it in on
    // success.
    if (material.GetMaterialDensity(value, density)) walkUnit(density);
    QOBOstMiscMaterialPropertyPressureUnit pressure;
    if (material.GetMaterialYoungsModulus(value, pressure)) walkUnit(pressure);
    QOBOstMiscMaterialPropertyDimensionlessUnit ratio;
    if (material.GetMaterialPoissonsRatio(value, ratio)) ratio.GetUnitString(name);
    QOBOstMiscMaterialPropertyThermalCondUnit conductivity;
    if (material.GetMaterialThermalConductivity(value, conductivity)) {
        walkUnit(conductivity);
        std::int32_t dimension = 0;
        QOBOstTemperatureUnitType temperature;
        conductivity.GetTemperatureComponent(dimension, temperature);
    }
    QOBOstMiscMaterialPropertyThermalExpansionUnit expansion;
    material.GetMaterialThermalExpansionCoefficient(value, expansion);
    QOBOstMiscMaterialPropertySpecificHeatUnit heat;
    material.GetMaterialSpecificHeat(value, heat);
    // The pressure unit is reused as an output here; its components were already read for Young's
    // modulus.
    material.GetMaterialYieldStrength(value, pressure);
    material.GetMaterialShearModulus(value, pressure);
    QOBOstEntity element;
    // The bound is inclusive, so the last call asks one index past the end: with 2 elements the
    // indices are 0, 1 and 2, and with none index 0 is still tried. The getter has to answer that
    // index too.
    for (std::size_t i = 0; i <= material.GetLinkedElementsCount(); ++i) material.GetLinkedElementAt(i, element);
    material.IsPartLevelMaterial();
}

inline void walkPartMisc(const QOBOstMiscData& misc) {
    walkGroups(misc);
    QOBOstWString text, other;
    for (auto wcs = misc.GetWCSIterator(); wcs.Next();) {
        double origin[3], x[3], y[3], z[3];
        std::uint32_t r, g, b, a;
        bool shown = false;
        std::int32_t layer = 0;
        wcs.Current().GetAxis(origin, x, y, z);
        wcs.Current().GetColor(r, g, b, a);
        wcs.Current().GetActiveState();
        wcs.Current().GetAttributes(text, other, shown, layer);
    }
    for (auto layers = misc.GetLayerIterator(); layers.Next();) {
        // Layer colour channels are 16-bit, while those of the coordinate systems above are
        // 32-bit; the variables must match the getters' output types.
        std::uint16_t r, g, b, a;
        layers.Current().GetName(text);
        layers.Current().GetRGBColor(r, g, b);
        layers.Current().GetAlpha(a);
        walkEntities(layers.Current().GetLayerEntityIterator());
    }
    for (auto filters = misc.GetLayerFilterIterator(); filters.Next();) {
        QOBOstMiscLayerFilterType type;
        bool current = false;
        filters.Current().GetAttributes(text, type, current);
        // Layers reached through a filter are only named; their entities are walked from the layer
        // list above.
        for (auto layers = filters.Current().GetLayerIterator(); layers.Next();) layers.Current().GetName(text);
    }
    for (auto materials = misc.GetMaterialsIterator(); materials.Next();) walkMaterial(materials.Current());
    for (auto notes = misc.GetNoteParametersIterator(); notes.Next();)
        for (auto p = notes.Current().GetParameterIterator(); p.Next();) p.Current().GetValue();
    for (auto symmetries = misc.GetSymmetryIterator(); symmetries.Next();) {
        double matrix[3][3], translation[3];
        QOBOstEntity linked;
        symmetries.Current().GetTransformMode();
        symmetries.Current().GetTransform(matrix, translation);
        symmetries.Current().GetLinkedElement(linked);
    }
    for (auto sets = misc.GetDisplaySetIterator(); sets.Next();) walkEntities(sets.Current().GetEntityIterator());
}

}  // namespace ostrel_fuzz
