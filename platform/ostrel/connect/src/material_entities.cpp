/*
 * Turns a part's materials into kernel entities. Each material becomes a collection that has the
 * bodies as members, and addProperty adds one group for each property the material has, as a
 * further member of that collection. Whatever is made also goes into the caller's list, the
 * collection ahead of its property groups, so the list alone is enough to reach every new entity.
 */
#include "material_entities.h"

#include "ostrel/model/model.h"

#include <tesk/attributes.h>
#include <tesk/topology.h>

#include <utf8.h>

#include <optional>
#include <string>

namespace ostrel::connect::detail {
namespace {

constexpr int kMaterialGroupType = 7;

template <class Unit>
void addProperty(const char* name, const std::optional<model::MaterialProperty<Unit>>& property, QOBCOLLECTION& group,
                 std::vector<ENTITY*>& out) {
    // An absent property makes no entity at all, so a material with just a density gives two
    // entries in the list: its collection and one group.
    if (!property) return;
    auto* entity = new QOBGROUP();
    api_add_generic_named_attribute(entity, "ATTRIB_XTESK_NAME", name);
    api_add_generic_named_attribute(entity, "QOBATTRIB_VALUE", property->value);
    // A property without a unit still gets the unit attribute, with an empty text, so each
    // property group carries the same three attributes.
    api_add_generic_named_attribute(entity, "QOBATTRIB_UNIT", property->unit.text.value_or("").c_str());
    group.add_member(entity);
    out.push_back(entity);
}

}  // namespace

void addMaterialEntities(const std::vector<model::Material>& materials, const std::vector<ENTITY*>& bodies,
                         std::vector<ENTITY*>& out) {
    for (const model::Material& material : materials) {
        auto* group = new QOBCOLLECTION();
        out.push_back(group);
        api_add_generic_named_attribute(group, "ATTRIB_XTESK_GROUP_TYPE", kMaterialGroupType);
        // A material without a name gets an empty wide name rather than no name attribute.
        std::wstring name;
        const std::string utf8Name = material.name.value_or("");
        utf8::utf8to32(utf8Name.begin(), utf8Name.end(), std::back_inserter(name));
        api_add_generic_named_attribute(group, "QOBATTRIB_MATERIAL_NAME", name.c_str());
        for (ENTITY* body : bodies) group->add_member(body);
        addProperty("QOBATTRIB_MATERIAL_DENSITY", material.density, *group, out);
        addProperty("QOBATTRIB_MATERIAL_YOUNG_MODULUS", material.youngsModulus, *group, out);
        addProperty("QOBATTRIB_MATERIAL_POISSON_RATIO", material.poissonsRatio, *group, out);
        addProperty("QOBATTRIB_MATERIAL_YIELD_STRENGTH", material.yieldStrength, *group, out);
        addProperty("QOBATTRIB_MATERIAL_THERMAL_CONDUCTIVITY", material.thermalConductivity, *group, out);
        addProperty("QOBATTRIB_MATERIAL_THERMAL_EXP_COEFFICIENT", material.thermalExpansionCoefficient, *group, out);
        addProperty("QOBATTRIB_MATERIAL_SPECIFIC_HEAT", material.specificHeat, *group, out);
        addProperty("QOBATTRIB_MATERIAL_SHEAR_MODULUS", material.shearModulus, *group, out);
    }
}

}  // namespace ostrel::connect::detail
