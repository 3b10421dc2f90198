/*
 * Builds the misc data of a model and the smaller set that belongs to a structure. Which optional
 * members are present follows from an entry's number, mostly whether it is even or odd, and not
 * from chance, so the mix is the same for every seed. Random numbers fill in only some of the
 * values. Entity references come from the maker's shared cycle, so the order in which entries are
 * built decides which reference each one gets.
 */
#include "generator_sections.h"

namespace ostrel::model::detail {

std::vector<Property> SectionMaker::properties(std::size_t count) {
    std::vector<Property> out;
    for (std::size_t p = 0; p < count; ++p) {
        // The first property has a fixed value and skips the second draw, so properties(1) takes
        // one random number and properties(2) takes three.
        out.push_back({"prop-" + std::to_string(p), m_random.between(0, 6),
                       p == 0 ? std::string("caf\\X\\E9") : "value-" + std::to_string(m_random.below(100))});
    }
    return out;
}

StructureMiscData SectionMaker::structureMisc(bool instance) {
    StructureMiscData misc;
    if (instance) misc.configurationName = "Config-0";
    for (std::size_t g = 0; g < m_options.properties; ++g) {
        misc.userProperties.push_back({"group-" + std::to_string(g), properties(2)});
    }
    // The BIM group is added even when the options ask for no user property groups.
    BimPropertyGroup bim{"bim", {}};
    bim.properties.push_back({"area", 2, "12.5", "m2", m_random.between(0, 421)});
    misc.bimProperties.push_back(std::move(bim));
    return misc;
}

// A full material has every property with every unit part and a linked element the engine
// does not hand out; the other has only a Poisson's ratio and no name.
Material SectionMaker::miscMaterial(std::size_t serial) {
    Material m;
    m.partLevel = serial % 2 == 0;
    m.poissonsRatio = MaterialProperty<DimensionlessUnit>{0.3, {}};
    // Odd serials stop here, before any random draw or entity reference.
    if (serial % 2 == 1) return m;
    m.name = "Steel \\X2\\00C4\\X0\\" + std::to_string(serial);
    m.poissonsRatio->unit.text = "";
    // The exponents give the unit's dimensions: 1, -1, -2 is mass per length per time squared, as
    // for the pascal. An exponent of 0 still makes a component, as for the time of the density, so
    // a component can be made absent only by a reset afterwards.
    const auto mechanical = [&](double value, std::int32_t massExp, std::int32_t lengthExp, std::int32_t timeExp,
                                const char* text) {
        MaterialProperty<MechanicalUnit> p{value, {}};
        p.unit.text = text;
        p.unit.mass = UnitComponent{massExp, m_random.between(0, 11)};
        p.unit.length = UnitComponent{lengthExp, m_random.between(0, 14)};
        p.unit.time = UnitComponent{timeExp, m_random.between(0, 9)};
        return p;
    };
    const auto thermal = [&](double value, std::int32_t temperatureExp, const char* text) {
        MaterialProperty<ThermalUnit> p{value, {}};
        p.unit.text = text;
        p.unit.mass = UnitComponent{1, m_random.between(0, 11)};
        p.unit.length = UnitComponent{1, m_random.between(0, 14)};
        p.unit.time = UnitComponent{-3, m_random.between(0, 9)};
        // Unlike in the mechanical units, an exponent of 0 leaves this component absent and skips
        // its draw.
        if (temperatureExp != 0) p.unit.temperature = UnitComponent{temperatureExp, m_random.between(0, 5)};
        return p;
    };
    m.density = mechanical(7850, 1, -3, 0, "kg/m3");
    m.youngsModulus = mechanical(2.1e11, 1, -1, -2, "Pa");
    m.yieldStrength = mechanical(2.5e8, 1, -1, -2, "Pa");
    m.yieldStrength->unit.time.reset();  // a unit without a time component
    m.thermalConductivity = thermal(50, -1, "W/(m K)");
    m.thermalExpansionCoefficient = thermal(1.2e-5, 0, "1/K");  // no temperature component
    m.specificHeat = thermal(460, -1, "J/(kg K)");
    m.shearModulus = mechanical(8.1e10, 1, -1, -2, "Pa");
    // Three entries with the middle one empty, so two references are taken from the cycle.
    m.linkedElements = {{entity()}, {}, {entity()}};
    return m;
}

MiscData SectionMaker::misc(std::size_t n) {
    MiscData m;
    // An even pass takes six entity references: one for the layer, two for the material, one for
    // the symmetry and two for the display set. An odd pass takes three, as its material and
    // symmetry have none.
    for (std::size_t k = 0; k < n; ++k) {
        const std::string s = std::to_string(k);
        m.userProperties.push_back({"user-" + s, properties(2)});
        m.bimProperties.push_back({"bim-" + s, {{"volume", 2, "3", "m3", 7}}});
        Wcs wcs;
        if (k % 2 == 0) wcs.axis = WcsAxis{};
        // 70000 is above 65535, so a path that narrowed this component to 16 bits would turn it
        // into 4464.
        if (k % 3 == 0) wcs.color = std::array<std::uint32_t, 4>{70000, 2, 3, 4};
        wcs.active = k == 0;
        wcs.id = "wcs-" + s;
        wcs.name = "WCS " + s;
        wcs.shown = true;
        wcs.layer = static_cast<std::int32_t>(k);
        m.coordinateSystems.push_back(std::move(wcs));
        Layer layer;
        layer.id = static_cast<std::int32_t>(k);
        if (k % 2 == 0) layer.name = "Layer " + s;
        if (k % 2 == 0) layer.alpha = 255;
        if (k % 2 == 1) layer.rgb = Rgb16{1, 2, 3};
        layer.current = k == 0;
        layer.entities.push_back(entity());
        m.layers.push_back(std::move(layer));
        // The list {k, 7, 3} is never in ascending order, and it holds a duplicate when k is 3 or
        // 7.
        m.layerFilters.push_back(
            {"filter-" + s, static_cast<std::int32_t>(k % 4), k == 0, {static_cast<std::int32_t>(k), 7, 3}});
        m.materials.push_back(miscMaterial(k));
        m.noteParameters.push_back({"notes-" + s, properties(1)});
        Symmetry symmetry;
        symmetry.transformMode = static_cast<std::int32_t>(k % 4);
        // Read as a 3 by 3 matrix, this swaps x and y and negates z. It is symmetric, so it is the
        // same by rows and by columns, and its determinant is 1.
        if (k % 2 == 0) symmetry.transform = Placement{{0, 1, 0, 1, 0, 0, 0, 0, -1}, {0, 0, 5}};
        if (k % 2 == 0) symmetry.linkedElement = entity();
        m.symmetries.push_back(std::move(symmetry));
        m.displaySets.push_back({"set-" + s, k == 0, {entity(), entity()}});
    }
    return m;
}

}  // namespace ostrel::model::detail
