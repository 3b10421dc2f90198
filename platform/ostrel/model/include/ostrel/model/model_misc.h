/*
 * Plain value structs carry the data, and a static members template on each struct lists its
 * fields to a visitor v as a key and a reference, in one fixed order. S is deduced as const for a
 * const object, so one list serves both code that reads the fields and code that fills them.
 * Nested structs, vectors and optionals are handed over whole; descending into them is the
 * visitor's part. StructureMiscData and MiscData are the two roots, and both build on the same
 * property groups. A field left out of members stays invisible to visitors.
 */
#pragma once
// Misc data of the model: property groups of the structure, its references and instances,
// and a part's coordinate systems, layers, layer filters, materials, note parameters,
// symmetries and display sets.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ostrel/model/model_entity.h"

namespace ostrel::model {

// Shared by PropertyGroup and NoteParameters, so a field added here also appears in note
// parameters. The value is text whatever the type number says; converting it is left to the reader
// of the struct.
struct Property {
    std::string name;
    std::int32_t type = 1;
    std::string value;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("name", s.name);
        v("type", s.type);
        v("value", s.value);
    }
};
struct PropertyGroup {
    std::string name;
    std::vector<Property> properties;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("name", s.name);
        v("properties", s.properties);
    }
};
// Repeats the three fields of Property rather than deriving from it, so a change to one does not
// reach the other. The type starts at 1 but valueType at 0: they are separate numbers.
struct BimProperty {
    std::string name;
    std::int32_t type = 1;
    std::string value;
    std::string unit;
    std::int32_t valueType = 0;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("name", s.name);
        v("type", s.type);
        v("value", s.value);
        v("unit", s.unit);
        v("valueType", s.valueType);
    }
};
struct BimPropertyGroup {
    std::string name;
    std::vector<BimProperty> properties;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("name", s.name);
        v("properties", s.properties);
    }
};
// Misc data of the product structure, a reference or an instance.
struct StructureMiscData {
    std::string configurationName;  // instances only
    std::vector<PropertyGroup> userProperties;
    std::vector<BimPropertyGroup> bimProperties;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("configurationName", s.configurationName);
        v("userProperties", s.userProperties);
        v("bimProperties", s.bimProperties);
    }
};

// The default is a right-handed unit frame at the origin: x (1,0,0) cross y (0,1,0) gives z
// (0,0,1). The three directions are stored independently, so code that turns one has to turn the
// others to keep the frame orthogonal.
struct WcsAxis {
    Vec3d origin{0, 0, 0};
    Vec3d x{1, 0, 0};
    Vec3d y{0, 1, 0};
    Vec3d z{0, 0, 1};
    template <class S, class V>
    static void members(S& s, V& v) {
        v("origin", s.origin);
        v("x", s.x);
        v("y", s.y);
        v("z", s.z);
    }
};
struct Wcs {
    // An absent axis is different from a default WcsAxis, which is a real frame at the origin.
    std::optional<WcsAxis> axis;
    std::optional<std::array<std::uint32_t, 4>> color;  // R, G, B, A
    bool active = false;
    std::string id;
    std::string name;
    bool shown = false;
    std::int32_t layer = 0;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("axis", s.axis);
        v("color", s.color);
        v("active", s.active);
        v("id", s.id);
        v("name", s.name);
        v("shown", s.shown);
        v("layer", s.layer);
    }
};
struct Layer {
    std::int32_t id = 0;
    std::optional<std::string> name;
    // Colour and alpha are present or absent separately, so a layer can have a colour and no
    // alpha. In Wcs the four components share one optional and come together or not at all.
    std::optional<Rgb16> rgb;
    std::optional<std::uint16_t> alpha;
    bool current = false;
    std::vector<EntityRef> entities;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("id", s.id);
        v("name", s.name);
        v("rgb", s.rgb);
        v("alpha", s.alpha);
        v("current", s.current);
        v("entities", s.entities);
    }
};
struct LayerFilter {
    std::string name;
    std::int32_t type = 0;
    bool current = false;
    // Numbers of the same type as Layer::id, not copies of layers, so a filter carries no layer
    // contents.
    std::vector<std::int32_t> layerIds;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("name", s.name);
        v("type", s.type);
        v("current", s.current);
        v("layerIds", s.layerIds);
    }
};
// The unit of a material value: the components of the unit and its text.
// One component of a material-property unit: its exponent and unit number
// (QOBOstMassUnitType, QOBOstLengthUnitType, QOBOstTimeUnitType, QOBOstTemperatureUnitType).
struct UnitComponent {
    // Signed, since units divide as well as multiply: pressure, as mass per length and time
    // squared, has exponents 1 for mass, -1 for length and -2 for time.
    std::int32_t dimension = 0;
    std::int32_t unit = 0;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("dimension", s.dimension);
        v("unit", s.unit);
    }
};
// The unit of a dimensionless property (Poisson's ratio): a text at most. An absent text
// answers false and leaves the engine's text empty.
struct DimensionlessUnit {
    std::optional<std::string> text;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("text", s.text);
    }
};
// Density and pressure units.
struct MechanicalUnit {
    std::optional<std::string> text;
    // The components are optional one by one, so a density can carry mass 1 and length -3 with no
    // time. An absent component differs from one with exponent 0, which still holds a unit number.
    std::optional<UnitComponent> mass;
    std::optional<UnitComponent> length;
    std::optional<UnitComponent> time;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("text", s.text);
        v("mass", s.mass);
        v("length", s.length);
        v("time", s.time);
    }
};
// Thermal conductivity, thermal expansion and specific heat units.
struct ThermalUnit {
    std::optional<std::string> text;
    std::optional<UnitComponent> mass;
    std::optional<UnitComponent> length;
    std::optional<UnitComponent> time;
    std::optional<UnitComponent> temperature;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("text", s.text);
        v("mass", s.mass);
        v("length", s.length);
        v("time", s.time);
        v("temperature", s.temperature);
    }
};
// The unit type is a parameter so that a Poisson's ratio, for one, gets no mass or length keys. A
// value of 0 is a real value, because Material marks a missing property by an absent optional
// around the whole struct.
template <class Unit>
struct MaterialProperty {
    double value = 0;
    Unit unit;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("value", s.value);
        v("unit", s.unit);
    }
};
// One index of the material's linked elements; an absent entity is one the engine does not
// hand out at that index.
struct MaterialLink {
    // The wrapper keeps list positions: with three links and nothing at index 1, the list still
    // has three entries and the last stays at index 2.
    std::optional<EntityRef> entity;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("entity", s.entity);
    }
};
// A material; its properties in the order the engine is asked for them.
struct Material {
    std::optional<std::string> name;
    std::optional<MaterialProperty<MechanicalUnit>> density;
    std::optional<MaterialProperty<MechanicalUnit>> youngsModulus;
    std::optional<MaterialProperty<DimensionlessUnit>> poissonsRatio;
    std::optional<MaterialProperty<MechanicalUnit>> yieldStrength;
    std::optional<MaterialProperty<ThermalUnit>> thermalConductivity;
    std::optional<MaterialProperty<ThermalUnit>> thermalExpansionCoefficient;
    std::optional<MaterialProperty<ThermalUnit>> specificHeat;
    std::optional<MaterialProperty<MechanicalUnit>> shearModulus;
    std::vector<MaterialLink> linkedElements;
    bool partLevel = true;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("name", s.name);
        v("density", s.density);
        v("youngsModulus", s.youngsModulus);
        v("poissonsRatio", s.poissonsRatio);
        v("yieldStrength", s.yieldStrength);
        v("thermalConductivity", s.thermalConductivity);
        v("thermalExpansionCoefficient", s.thermalExpansionCoefficient);
        v("specificHeat", s.specificHeat);
        v("shearModulus", s.shearModulus);
        v("linkedElements", s.linkedElements);
        v("partLevel", s.partLevel);
    }
};
struct NoteParameters {
    std::string name;
    std::vector<Property> parameters;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("name", s.name);
        v("parameters", s.parameters);
    }
};
struct Placement {
    // Entry (row, column) sits at 3 * row + column, so row 1, column 2 is element 5. An identity
    // matrix equals its transpose, so the default cannot reveal a mix-up of rows and columns; a
    // rotation can.
    std::array<double, 9> matrix = kIdentity3d;  // rows, outermost index first
    Vec3d translation{0, 0, 0};
    template <class S, class V>
    static void members(S& s, V& v) {
        v("matrix", s.matrix);
        v("translation", s.translation);
    }
};
struct Symmetry {
    std::int32_t transformMode = 0;
    std::optional<Placement> transform;
    std::optional<EntityRef> linkedElement;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("transformMode", s.transformMode);
        v("transform", s.transform);
        v("linkedElement", s.linkedElement);
    }
};
struct DisplaySet {
    std::string name;
    bool active = false;
    std::vector<EntityRef> entities;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("name", s.name);
        v("active", s.active);
        v("entities", s.entities);
    }
};
// Misc data of a part (absent: HasData answers false).
struct MiscData {
    std::vector<PropertyGroup> userProperties;
    std::vector<BimPropertyGroup> bimProperties;
    std::vector<Wcs> coordinateSystems;
    std::vector<Layer> layers;
    std::vector<LayerFilter> layerFilters;
    std::vector<Material> materials;
    std::vector<NoteParameters> noteParameters;
    std::vector<Symmetry> symmetries;
    std::vector<DisplaySet> displaySets;
    // Empty lists are visited too: for a part with data but no layers, v is still called with the
    // key layers and an empty vector.
    template <class S, class V>
    static void members(S& s, V& v) {
        v("userProperties", s.userProperties);
        v("bimProperties", s.bimProperties);
        v("coordinateSystems", s.coordinateSystems);
        v("layers", s.layers);
        v("layerFilters", s.layerFilters);
        v("materials", s.materials);
        v("noteParameters", s.noteParameters);
        v("symmetries", s.symmetries);
        v("displaySets", s.displaySets);
    }
};

}  // namespace ostrel::model
