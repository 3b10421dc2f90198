/*
 * Finds the materials attached to a block's entities and sends them as one mechanical data record
 * under the block's id. A first pass sorts the entities and notes for each body the collections
 * that hold it; a second pass reads materials from groups, then from the rest, where a body finds
 * its material through the noted collections. Collections are walked together with their nested
 * members. The body notes are shared between the passes, so the sorting has to be complete before
 * any material is read.
 */
#include "import_connect/material_importer.h"

#include "core/spine/handler.h"
#include "import_connect/named_attribute_text.h"
#include "interruption_point.h"
#include "tesk/attributes.h"
#include "tesk/topology.h"
#include "zqk_api/exc/mechanical.h"
#include "zqk_api/log_line.h"

#include <optional>
#include <set>
#include <string>
#include <utility>

namespace zqk::ostrel::connect {
namespace {

constexpr const char* kMaterialTraceSource = "zqk_ost_import_connect_material";
// The group type that marks an entity as a material; processMaterial rejects other types.
constexpr int kMaterialGroup = 7;
using EProperty = ExcMiscMaterial::EProperty;

// The integer of the named attribute; none when the look-up fails or finds no integer.
std::optional<int> integerAttribute(const ENTITY* entity, const char* name) {
    ATTRIB_GEN_NAME* found = nullptr;
    // The type test has to come before the cast below, which itself checks nothing.
    if (!api_find_named_attribute(entity, name, found).ok() || found == nullptr || !is_ATTRIB_GEN_INTEGER(found)) {
        return std::nullopt;
    }
    return static_cast<const ATTRIB_GEN_INTEGER*>(found)->value();
}

// Same look-up for reals. An integer attribute is not converted; it counts as missing.
std::optional<double> realAttribute(const ENTITY* entity, const char* name) {
    ATTRIB_GEN_NAME* found = nullptr;
    if (!api_find_named_attribute(entity, name, found).ok() || found == nullptr || !is_ATTRIB_GEN_REAL(found)) {
        return std::nullopt;
    }
    return static_cast<const ATTRIB_GEN_REAL*>(found)->value();
}

std::optional<int> groupType(const ENTITY* entity) { return integerAttribute(entity, "ATTRIB_XTESK_GROUP_TYPE"); }

// The cast is unchecked: callers make sure with is_QOBCOLLECTION first.
const ENTITY_LIST& membersOf(const ENTITY* collection) {
    return static_cast<const tesk_member_list_entity*>(collection)->members();
}

// 0: not a property.
int propertyCode(const ENTITY* entity) {
    // The numbers are cast to EProperty when a value is stored, so they have to stay equal to that
    // enum's values.
    static const std::map<std::wstring, int> codes = {
        {L"QOBATTRIB_MATERIAL_DENSITY", 1},
        {L"QOBATTRIB_MATERIAL_YOUNG_MODULUS", 2},
        {L"QOBATTRIB_MATERIAL_POISSON_RATIO", 3},
        {L"QOBATTRIB_MATERIAL_YIELD_STRENGTH", 4},
        {L"QOBATTRIB_MATERIAL_TENSILE_STRENGTH", 5},
        {L"QOBATTRIB_MATERIAL_THERMAL_CONDUCTIVITY", 6},
        {L"QOBATTRIB_MATERIAL_THERMAL_EXP_COEFFICIENT", 7},
        {L"QOBATTRIB_MATERIAL_SPECIFIC_HEAT", 8},
        {L"QOBATTRIB_MATERIAL_SHEAR_MODULUS", 9},
    };
    std::wstring name = readNamedAttributeText(entity, "ATTRIB_XTESK_NAME");
    // The second attribute is read only when the first is empty; a first name that is filled but
    // not in the table still gives 0.
    if (name.empty()) name = readNamedAttributeText(entity, "ATTRIB_NAME");
    if (name.empty()) return 0;
    const auto code = codes.find(name);
    return code == codes.end() ? 0 : code->second;
}

void processProperty(ExcMiscMaterial& material, const ENTITY* entity, int code, bool unitWanted) {
    const auto value = realAttribute(entity, "QOBATTRIB_VALUE");
    // A property without a real value is dropped altogether, whereas a missing unit just leaves
    // the unit unset.
    if (!value) return;
    auto property = std::make_shared<ExcMiscMaterialProperty>();
    if (unitWanted) {
        const std::wstring unitText = readNamedAttributeText(entity, "QOBATTRIB_UNIT");
        if (!unitText.empty()) {
            auto unit = std::make_shared<ExcMiscMaterialPropertyUnit>();
            unit->setUnits(unitText);
            property->unit().setText(unit);
        }
    }
    property->setValue(*value);
    material.set(static_cast<EProperty>(code), property);
}

}  // namespace

void MaterialImporter::import(const ENTITY_LIST* entities, std::uint64_t blockId) {
    if (entities == nullptr) return;
    auto record = std::make_shared<ExcBlockMechanicalData>();
    record->setBlockId(blockId);
    auto misc = std::make_shared<ExcMechanicalMiscData>();
    const Materials materials = processMaterials(*entities);
    // Without any material nothing is sent, not even an empty record.
    if (materials.empty()) return;
    for (const auto& material : materials) misc->addMaterial(material);
    record->setMiscData(misc);
    Handler::sendObject(record);
}

MaterialImporter::Materials MaterialImporter::processMaterials(const ENTITY_LIST& entities) {
    ZQK_TRACE(kMaterialTraceSource);
    interruptionPoint();
    Materials result;
    if (entities.count() == 0) return result;
    ENTITY_LIST groups;
    ENTITY_LIST others;
    for (int i = 0; i < entities.count(); ++i) {
        ENTITY* entity = entities[i];
        if (entity == nullptr) continue;
        if (!is_QOBGROUP(entity) && !is_QOBCOLLECTION(entity)) {
            others.add(entity);
            continue;
        }
        bool holdsBodies = false;
        const auto type = groupType(entity);
        // Only collections of these three types can lend their material to the bodies they hold.
        if (type && (*type == 5 || *type == 7 || *type == 12) && is_QOBCOLLECTION(entity)) {
            const ENTITY_LIST& members = membersOf(entity);
            for (int m = 0; m < members.count(); ++m) {
                if (is_BODY(members[m])) {
                    // One body may be held by several collections; they are kept in list order,
                    // which processMaterial relies on when it picks one.
                    bodyGroups[members[m]].push_back(entity);
                    holdsBodies = true;
                }
            }
        }
        // A collection with bodies is left out here because its material is read through them. If
        // a type 7 collection holds bodies A and B and both are in the list, each of them yields a
        // material, and the collection itself adds none.
        if (!holdsBodies) groups.add(entity);
    }
    processEntities(groups, result);
    processEntities(others, result);
    return result;
}

void MaterialImporter::processEntities(const ENTITY_LIST& entities, Materials& result) {
    for (int i = 0; i < entities.count(); ++i) {
        const ENTITY* entity = entities[i];
        if (entity == nullptr) continue;
        // Helper points made for PMI are skipped; an entity without the attribute does not equal 1
        // and goes on.
        if (integerAttribute(entity, "ATTRIB_XTESK_DUMMY_POINT_FOR_PMI") == 1) continue;
        if (is_QOBCOLLECTION(entity)) {
            processCollection(entity, result);
        } else if (auto material = processMaterial(entity)) {
            result.push_back(std::move(material));
        }
    }
}

// Walks nested collections with a stack of its own instead of recursion. A collection is read
// after all its members, so for a collection holding entity X and collection C the order is X, C's
// members, C, then the outer one.
void MaterialImporter::processCollection(const ENTITY* collection, Materials& result) {
    struct Frame {
        const ENTITY* collection;
        int next;
    };
    std::vector<Frame> stack{{collection, 0}};
    // Entries are never taken out again, so a collection reached by a second path is skipped as
    // well, not just one that contains itself. This keeps the walk finite.
    std::set<const ENTITY*> onWalk{collection};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const ENTITY_LIST& members = membersOf(frame.collection);
        if (frame.next >= members.count()) {
            if (auto material = processMaterial(frame.collection)) result.push_back(std::move(material));
            stack.pop_back();
            continue;
        }
        // The position moves on before the push below, which may relocate the stack and leave the
        // frame reference dangling.
        const ENTITY* member = members[frame.next++];
        if (member == nullptr) continue;
        if (is_QOBCOLLECTION(member)) {
            if (!onWalk.insert(member).second) {
                LogLine(3) << "Material collection met again on its walk; skipped";
                continue;
            }
            stack.push_back({member, 0});
        } else if (auto material = processMaterial(member)) {
            result.push_back(std::move(material));
        }
    }
}

// Returns null unless the entity, or a collection noted for it, has the material group type. The
// material is read from that source, which for a body is usually not the body itself.
std::shared_ptr<ExcMiscMaterial> MaterialImporter::processMaterial(const ENTITY* entity) {
    ZQK_TRACE(kMaterialTraceSource);
    interruptionPoint();
    auto material = std::make_shared<ExcMiscMaterial>();
    const ENTITY* source = entity;
    std::optional<int> type;
    bool looked = false;
    if (const auto groups = bodyGroups.find(entity); groups != bodyGroups.end()) {
        for (const ENTITY* group : groups->second) {
            type = groupType(group);
            looked = true;
            // The first material collection wins. With noted types 5 and then 7 the second is
            // used; with 5 alone the type stays 5 and the body gives no material.
            if (type == kMaterialGroup) {
                source = group;
                break;
            }
        }
    }
    // Entities without noted collections are judged by their own group type.
    if (!looked || !type) type = groupType(source);
    if (type != kMaterialGroup) return nullptr;
    ATTRIB_GEN_NAME* name = nullptr;
    // The attribute is looked up first so that a material without one keeps its name unset instead
    // of being given empty text.
    if (api_find_named_attribute(source, "QOBATTRIB_MATERIAL_NAME", name).ok() && name != nullptr) {
        material->setName(readNamedAttributeText(source, "QOBATTRIB_MATERIAL_NAME"));
    }
    // A source that is no collection has no members to read properties from, so its material
    // carries at most a name.
    if (!is_QOBCOLLECTION(source)) return material;
    const ENTITY_LIST& members = membersOf(source);
    for (int m = 0; m < members.count(); ++m) {
        const ENTITY* member = members[m];
        switch (const int code = propertyCode(member)) {
            case 0: LogLine(5) << "Unknown material property."; break;
            // Code 3 is the Poisson ratio, a pure number, so no unit is read for it.
            case 3: processProperty(*material, member, code, false); break;
            default: processProperty(*material, member, code, true); break;
        }
    }
    return material;
}

}  // namespace zqk::ostrel::connect
