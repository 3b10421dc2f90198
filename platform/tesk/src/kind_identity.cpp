/*
 * Gives kind names integer identifiers, from a built-in table or, for a new name, from a running
 * counter. Entries are not removed, so a name keeps its number while the process runs. Numbers
 * from the counter depend on the order in which names are first asked for, so they must not be
 * stored or compared between runs.
 */
#include "tesk/kind_identity.h"

#include <map>
#include <mutex>
#include <string>

namespace tesk {
namespace {

struct TypeIdentifiers {
    std::mutex mutex;
    std::map<std::string, int, std::less<>> byName = {
        {"ENTITY", ENTITY_TYPE},
        {"BODY", BODY_TYPE},
        {"FACE", FACE_TYPE},
        {"EDGE", EDGE_TYPE},
        {"VERTEX", VERTEX_TYPE},
        {"TRANSFORM", TRANSFORM_TYPE},
        {"QOBGROUP", QOBGROUP_TYPE},
        {"QOBCOLLECTION", QOBCOLLECTION_TYPE},
        {"ASM_MODEL_REF", ASM_MODEL_REF_TYPE},
        {"ATTRIB", ATTRIB_TYPE},
        {"ATTRIB_RGB", ATTRIB_RGB_TYPE},
        {"ATTRIB_COL", ATTRIB_COL_TYPE},
        {"ATTRIB_RENDER", ATTRIB_RENDER_TYPE},
        {"ATTRIB_TRANSVOY_ID", ATTRIB_TRANSVOY_ID_TYPE},
        {"ATTRIB_GEN_NAME", ATTRIB_GEN_NAME_TYPE},
        {"ATTRIB_GEN_INTEGER", ATTRIB_GEN_INTEGER_TYPE},
        {"ATTRIB_GEN_REAL", ATTRIB_GEN_REAL_TYPE},
        {"ATTRIB_GEN_STRING", ATTRIB_GEN_STRING_TYPE},
        {"ATTRIB_GEN_WSTRING", ATTRIB_GEN_WSTRING_TYPE},
    };
    int next = first_outside_type;
};

TypeIdentifiers& typeIdentifiers() {
    // Never destroyed: kinds of other libraries may ask during their own static destruction.
    static auto* identifiers = new TypeIdentifiers();
    return *identifiers;
}

}  // namespace

int type_identifier(const char* type_name) {
    if (!type_name || !*type_name) {
        return no_type;
    }
    auto& ids = typeIdentifiers();
    std::lock_guard lock(ids.mutex);
    // A known name leaves the map and next alone. The lock also covers the increment, so two
    // threads cannot give one number to different names.
    auto [it, added] = ids.byName.try_emplace(type_name, ids.next);
    if (added) {
        ++ids.next;
    }
    return it->second;
}

}  // namespace tesk
