/*
 * Holds the miscellaneous data of a mechanical model as JSON objects. ExcMechanicalMiscData is the
 * root: it keeps vectors of shared coordinate systems, layers, layer filters, materials, note
 * parameters, symmetries and display sets, plus one ExcMiscData by value, which holds the property
 * groups. The JSON classes state their fields once in a local ZQK_FIELDS list (type, member,
 * getter, setter, key), and ZQK_EXC_FIELDS makes the members and accessors from it. Groups and
 * properties are sorted when they are inserted, so their names must be final before they are
 * added; objects in the plain vectors are shared and can still be filled in afterwards.
 */
#pragma once
// Misc data: property groups, coordinate systems, layers, layer filters, note parameters,
// symmetries, display sets and materials with their property units.
#include "zqk_api/exc/common.h"
#include "zqk_api/exc/unit_component.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zqk {

// One named value with its unit. The value is kept as text whatever the value type says; nothing
// here parses it or checks that the two agree.
class ExcMiscProperty : public IJsonObject {
public:
    using EType = ExcMiscPropertyType;
    using EValueType = ExcMiscPropertyValueType;

private:
#define ZQK_FIELDS(F)                                   \
    F(std::wstring, m_name, name, setName, L"name")     \
    F(EType, m_type, type, setType, L"type")            \
    F(std::wstring, m_value, value, setValue, L"value") \
    F(std::wstring, m_unit, unit, setUnit, L"unit")     \
    F(EValueType, m_valueType, valueType, setValueType, L"valueType")
    // The list is undefined straight after use because the next class defines the same macro name
    // with other contents, and redefining a macro with a different body is an error.
    ZQK_EXC_FIELDS(ExcMiscProperty, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// Properties of a group in name order; properties of the same name all stay, in the order
// they were added.
struct ExcMiscPropertyLess {
    // Plain wide string comparison by character code, so it is case-sensitive and not alphabetical
    // in the usual sense: "Mass" sorts before "area", since M is 77 and a is 97.
    bool operator()(const ExcMiscProperty& a, const ExcMiscProperty& b) const { return a.name() < b.name(); }
};
using ExcMiscPropertySet = std::multiset<ExcMiscProperty, ExcMiscPropertyLess>;

// A named, sorted collection of properties that it holds by value. The bim flag is more than
// information: it decides the order of groups that share a name.
class ExcMiscPropertiesGroup : public IJsonObject {
// The set type is passed through its alias because the comma between its template arguments would
// otherwise split the macro argument in two.
#define ZQK_FIELDS(F)                               \
    F(std::wstring, m_name, name, setName, L"name") \
    F(bool, m_bim, isBim, setBim, L"bim")           \
    F(ExcMiscPropertySet, m_properties, properties, setProperties, L"properties")
    ZQK_EXC_FIELDS(ExcMiscPropertiesGroup, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Takes an rvalue, so the caller has to move a finished property in or pass a temporary.
    // Elements of a multiset are const: to change one later, take it out and insert the changed
    // property.
    void addProperty(ExcMiscProperty&& property) { m_properties.insert(std::move(property)); }
};

// Groups in name order, user groups before BIM groups of the same name; groups that compare
// equal all stay, in the order they were added.
struct ExcMiscPropertiesGroupLess {
    // The set holds pointers, so a group can still be renamed, or its BIM flag changed, while it
    // is inside. That does not move it and breaks the order the set relies on for lookup and
    // insertion; settle both before adding the group.
    bool operator()(const std::shared_ptr<ExcMiscPropertiesGroup>& a,
                    const std::shared_ptr<ExcMiscPropertiesGroup>& b) const {
        // A null sorts before a real group and two nulls count as equal. With b null the result is
        // false either way, which keeps the order strict and makes sure the lines below never
        // dereference a null.
        if (!a || !b) return !a && b;
        // The name decides first; the BIM flag is looked at only when the names are equal.
        if (a->name() != b->name()) return a->name() < b->name();
        // For two groups named "General", user against BIM gives true and BIM against user gives
        // false, so the user group comes first. Two of the same kind give false both ways and
        // count as equal.
        return !a->isBim() && b->isBim();
    }
};
using ExcMiscGroupSet = std::multiset<std::shared_ptr<ExcMiscPropertiesGroup>, ExcMiscPropertiesGroupLess>;

// The sorted property groups. They are shared, so properties can still be added to a group that is
// already in the set, as that does not touch its sort key.
class ExcMiscData : public IJsonObject {
#define ZQK_FIELDS(F) F(ExcMiscGroupSet, m_groups, groups, setGroups, L"groups")
    ZQK_EXC_FIELDS(ExcMiscData, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // A null group is dropped silently, unlike in the add methods of the other classes here, which
    // store whatever they get. A set passed to setGroups skips this check, and the comparator can
    // cope with nulls there.
    void addGroup(std::shared_ptr<ExcMiscPropertiesGroup> group) {
        if (group) m_groups.insert(std::move(group));
    }
    // Counts groups, not properties: one group without any property already makes this false.
    bool isEmpty() const { return m_groups.empty(); }
};

// A coordinate system given as an origin and three separate axis vectors. Nothing here checks that
// the axes are perpendicular or of unit length, or that only one system in the model is active.
class ExcMiscWCS : public IJsonObject {
// layerId is a bare number of the same type as the id of ExcMiscLayer, not a pointer; nothing here
// checks that such a layer exists.
#define ZQK_FIELDS(F)                                      \
    F(ExcVector3d, m_origin, origin, setOrigin, L"origin") \
    F(ExcVector3d, m_x, x, setX, L"x")                     \
    F(ExcVector3d, m_y, y, setY, L"y")                     \
    F(ExcVector3d, m_z, z, setZ, L"z")                     \
    F(ExcColor, m_color, color, setColor, L"color")        \
    F(bool, m_active, isActive, setActive, L"active")      \
    F(std::wstring, m_id, id, setId, L"id")                \
    F(std::wstring, m_name, name, setName, L"name")        \
    F(bool, m_shown, isShown, setShown, L"shown")          \
    F(std::int32_t, m_layerId, layerId, setLayerId, L"layerId")
    ZQK_EXC_FIELDS(ExcMiscWCS, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// A layer holds its entities directly, while layer filters and coordinate systems refer to layers
// by number. A changed id therefore has to be changed in those places too.
class ExcMiscLayer : public IJsonObject {
#define ZQK_FIELDS(F)                                     \
    F(std::int32_t, m_id, id, setId, L"id")               \
    F(std::wstring, m_name, name, setName, L"name")       \
    F(ExcColor, m_color, color, setColor, L"color")       \
    F(bool, m_current, isCurrent, setCurrent, L"current") \
    F(ExcEntityList, m_entities, entities, setEntities, L"entities")
    ZQK_EXC_FIELDS(ExcMiscLayer, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Adds at the end without testing for null or for an entity that is already listed.
    void addEntity(std::shared_ptr<ExcEntity> entity) { m_entities.push_back(std::move(entity)); }
};

// A named selection of layers, held as layer numbers, so it neither owns the layers nor keeps them
// alive.
class ExcMiscLayerFilter : public IJsonObject {
public:
    using EType = ExcMiscLayerFilterType;

private:
#define ZQK_FIELDS(F)                                     \
    F(std::wstring, m_name, name, setName, L"name")       \
    F(EType, m_type, type, setType, L"type")              \
    F(bool, m_current, isCurrent, setCurrent, L"current") \
    F(std::vector<std::int32_t>, m_layerIds, layerIds, setLayerIds, L"layerIds")
    ZQK_EXC_FIELDS(ExcMiscLayerFilter, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Keeps call order and duplicates: adding 3, 5, 3 stores all three numbers.
    void addLayerId(std::int32_t id) { m_layerIds.push_back(id); }
};

// Holds its property group by value, unlike ExcMiscData, which shares its groups. Fill the group
// first and then hand it over with setProperties.
class ExcMiscNoteParameters : public IJsonObject {
#define ZQK_FIELDS(F)                               \
    F(std::wstring, m_name, name, setName, L"name") \
    F(ExcMiscPropertiesGroup, m_properties, properties, setProperties, L"properties")
    ZQK_EXC_FIELDS(ExcMiscNoteParameters, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// Ties a transformation to one linked entity. The entity is a pointer and can be null, so test it
// before use.
class ExcMiscSymmetry : public IJsonObject {
public:
    // The numbers are fixed explicitly, so reordering the names does not change the values.
    enum class ETransformMode : std::int32_t { None = 0, First = 1, Second = 2 };

private:
#define ZQK_FIELDS(F)                                                                            \
    F(ETransformMode, m_transformMode, transformMode, setTransformMode, L"transformMode")        \
    F(ExcTransformation, m_transformation, transformation, setTransformation, L"transformation") \
    F(std::shared_ptr<ExcEntity>, m_linkedEntity, linkedEntity, setLinkedEntity, L"linkedEntity")
    ZQK_EXC_FIELDS(ExcMiscSymmetry, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// A named list of entities. Its active flag is independent of other sets; nothing here switches
// one set off when another is made active.
class ExcMiscDisplaySet : public IJsonObject {
#define ZQK_FIELDS(F)                                 \
    F(std::wstring, m_name, name, setName, L"name")   \
    F(bool, m_active, isActive, setActive, L"active") \
    F(ExcEntityList, m_entities, entities, setEntities, L"entities")
    ZQK_EXC_FIELDS(ExcMiscDisplaySet, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    void addEntity(std::shared_ptr<ExcEntity> entity) { m_entities.push_back(std::move(entity)); }
};

// The unit text of a material property and a unit number.
class ExcMiscMaterialPropertyUnit : public IJsonObject {
#define ZQK_FIELDS(F)                                   \
    F(std::wstring, m_units, units, setUnits, L"units") \
    F(std::int32_t, m_number, number, setNumber, L"number")
    ZQK_EXC_FIELDS(ExcMiscMaterialPropertyUnit, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// A number together with its unit. The two are independent fields: setting another unit does not
// convert the value.
class ExcMiscMaterialProperty : public IJsonObject {
public:
    // The unit of a property: its text and its four components, each null until set.
    class Unit : public IJsonObject {
#define ZQK_FIELDS(F)                                                                                      \
    F(std::shared_ptr<ExcMiscMaterialPropertyUnit>, m_text, text, setText, L"text")                        \
    F(std::shared_ptr<ExcUnitComponent<EMassUnitType>>, m_mass, mass, setMass, L"mass")                    \
    F(std::shared_ptr<ExcUnitComponent<ELengthUnitType>>, m_length, length, setLength, L"length")          \
    F(std::shared_ptr<ExcUnitComponent<ETimeUnitType>>, m_time, time, setTime, L"time")                    \
    F(std::shared_ptr<ExcUnitComponent<ETemperatureUnitType>>, m_temperature, temperature, setTemperature, \
      L"temperature")
        ZQK_EXC_FIELDS(Unit, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
    };

private:
// The unit is held by value and so is always present; one that has not been filled in shows as
// null pointers inside it.
#define ZQK_FIELDS(F)                             \
    F(double, m_value, value, setValue, L"value") \
    F(Unit, m_unit, unit, setUnit, L"unit")
    ZQK_EXC_FIELDS(ExcMiscMaterialProperty, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

class ExcMiscMaterial : public IJsonObject {
public:
    // Property keys: 1 density, 2 Young's modulus, 3 Poisson's ratio, 4 yield strength,
    // 6 thermal conductivity, 7 thermal expansion, 8 specific heat, 9 shear modulus.
    enum class EProperty : std::int32_t {
        // These numbers are the map keys. They are written out because 5 is not used: without the
        // explicit 6 below, the entries from ThermalConductivity on would each move down by one.
        Density = 1,
        YoungsModulus = 2,
        PoissonsRatio = 3,
        YieldStrength = 4,
        ThermalConductivity = 6,
        ThermalExpansionCoefficient = 7,
        SpecificHeat = 8,
        ShearModulus = 9,
    };
    using PropertyMap = std::map<EProperty, std::shared_ptr<ExcMiscMaterialProperty>>;

private:
// PropertyMap has to be an alias here, as the comma in the std::map type would break the macro
// argument.
#define ZQK_FIELDS(F)                                                                        \
    F(std::wstring, m_name, name, setName, L"name")                                          \
    F(PropertyMap, m_properties, properties, setProperties, L"properties")                   \
    F(ExcEntityList, m_linkedElements, linkedElements, setLinkedElements, L"linkedElements") \
    F(bool, m_partLevelMaterial, isPartLevelMaterial, setPartLevelMaterial, L"partLevelMaterial")
    ZQK_EXC_FIELDS(ExcMiscMaterial, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Stores the property under its key, replacing an earlier one.
    void set(EProperty key, std::shared_ptr<ExcMiscMaterialProperty> property) {
        // A null is stored as well: get then returns null as for a missing key, but the key
        // remains in the map. Anyone walking the properties must expect null values.
        m_properties[key] = std::move(property);
    }
    // Null when the material has no such property.
    std::shared_ptr<ExcMiscMaterialProperty> get(EProperty key) const {
        // Uses find because operator[] would insert an empty entry for a missing key and cannot be
        // called in a const method.
        auto it = m_properties.find(key);
        return it == m_properties.end() ? nullptr : it->second;
    }
    void addLinkedElement(std::shared_ptr<ExcEntity> entity) { m_linkedElements.push_back(std::move(entity)); }
};

// The root object. Its lists keep the order of the add calls, and the add methods accept nulls and
// duplicates alike.
class ExcMechanicalMiscData : public IJsonObject {
    template <class T>
    using List = std::vector<std::shared_ptr<T>>;
    using WcsList = List<ExcMiscWCS>;
    using LayerList = List<ExcMiscLayer>;
    using LayerFilterList = List<ExcMiscLayerFilter>;
    using MaterialList = List<ExcMiscMaterial>;
    using NoteParametersList = List<ExcMiscNoteParameters>;
    using SymmetryList = List<ExcMiscSymmetry>;
    using DisplaySetList = List<ExcMiscDisplaySet>;
// miscData is the one field held by value. Build the ExcMiscData with its groups first and then
// pass it in with setMiscData; there is no add method for groups at this level.
#define ZQK_FIELDS(F)                                                                                                  \
    F(WcsList, m_worldCoordinateSystems, worldCoordinateSystems, setWorldCoordinateSystems, L"worldCoordinateSystems") \
    F(LayerList, m_layers, layers, setLayers, L"layers")                                                               \
    F(LayerFilterList, m_layerFilters, layerFilters, setLayerFilters, L"layerFilters")                                 \
    F(MaterialList, m_materials, materials, setMaterials, L"materials")                                                \
    F(NoteParametersList, m_noteParameters, noteParameters, setNoteParameters, L"noteParameters")                      \
    F(SymmetryList, m_symmetries, symmetries, setSymmetries, L"symmetries")                                            \
    F(DisplaySetList, m_displaySets, displaySets, setDisplaySets, L"displaySets")                                      \
    F(ExcMiscData, m_miscData, miscData, setMiscData, L"miscData")
    ZQK_EXC_FIELDS(ExcMechanicalMiscData, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // The pointer is moved into the list, so a caller that wants to go on editing the object must
    // keep its own copy of the pointer.
    void addWorldCoordinateSystem(std::shared_ptr<ExcMiscWCS> wcs) {
        m_worldCoordinateSystems.push_back(std::move(wcs));
    }
    void addLayer(std::shared_ptr<ExcMiscLayer> layer) { m_layers.push_back(std::move(layer)); }
    void addLayerFilter(std::shared_ptr<ExcMiscLayerFilter> filter) { m_layerFilters.push_back(std::move(filter)); }
    void addMaterial(std::shared_ptr<ExcMiscMaterial> material) { m_materials.push_back(std::move(material)); }
    void addNoteParameters(std::shared_ptr<ExcMiscNoteParameters> notes) {
        m_noteParameters.push_back(std::move(notes));
    }
    void addSymmetry(std::shared_ptr<ExcMiscSymmetry> symmetry) { m_symmetries.push_back(std::move(symmetry)); }
    void addDisplaySet(std::shared_ptr<ExcMiscDisplaySet> set) { m_displaySets.push_back(std::move(set)); }
};

}  // namespace zqk
