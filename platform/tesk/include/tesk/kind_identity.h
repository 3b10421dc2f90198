#pragma once
// Type identifiers of entity kinds, by derivation level.
//
// Stands in for the kernel's run-time kind identification: ENTITY::identity(level) answers the
// identifier of the entity's own kind at level 0, and at level n >= 1 the identifier of the
// kind that stands n steps below ENTITY on the way to it (ATTRIB for every attribute at
// level 1). A level past the kind's own, or below 0, answers tesk::no_type.
//
// A kind defined outside the kernel takes its identifier from tesk::type_identifier (the same
// number for the same name for the whole process) and overrides identity with
// tesk::identity_in_chain, naming its base, the identifier and its level.

namespace tesk {

inline constexpr int no_type = -1;
// Identifiers handed out by type_identifier to names that are not the kernel's own.
inline constexpr int first_outside_type = 1000;

// The identifier of a kind name: the kernel's constant for its own kinds, else a number from
// first_outside_type up, given on the first request and kept for the process. Safe from any
// thread and during static initialisation; a null or empty name answers no_type.
int type_identifier(const char* type_name);

// The body of an identity override: `type` at level 0 and at `kind_level`, the base's answer
// between them, no_type past them.
template <class Base>
int identity_in_chain(const Base* self, int level, int type, int kind_level) {
    if (level == 0 || level == kind_level) {
        return type;
    }
    if (level < 0 || level > kind_level) {
        return no_type;
    }
    return self->Base::identity(level);
}

}  // namespace tesk

// The kernel's own kinds: identifier and derivation level below ENTITY.
inline constexpr int ENTITY_TYPE = 1;
inline constexpr int ENTITY_LEVEL = 0;
inline constexpr int BODY_TYPE = 2;
inline constexpr int BODY_LEVEL = 1;
inline constexpr int FACE_TYPE = 3;
inline constexpr int FACE_LEVEL = 1;
inline constexpr int EDGE_TYPE = 4;
inline constexpr int EDGE_LEVEL = 1;
inline constexpr int VERTEX_TYPE = 5;
inline constexpr int VERTEX_LEVEL = 1;
inline constexpr int TRANSFORM_TYPE = 6;
inline constexpr int TRANSFORM_LEVEL = 1;
inline constexpr int QOBGROUP_TYPE = 7;
inline constexpr int QOBGROUP_LEVEL = 1;
inline constexpr int QOBCOLLECTION_TYPE = 8;
inline constexpr int QOBCOLLECTION_LEVEL = 1;
inline constexpr int ASM_MODEL_REF_TYPE = 9;
inline constexpr int ASM_MODEL_REF_LEVEL = 1;
inline constexpr int ATTRIB_TYPE = 20;
inline constexpr int ATTRIB_LEVEL = 1;
inline constexpr int ATTRIB_RGB_TYPE = 21;
inline constexpr int ATTRIB_RGB_LEVEL = 2;
inline constexpr int ATTRIB_COL_TYPE = 22;
inline constexpr int ATTRIB_COL_LEVEL = 2;
inline constexpr int ATTRIB_RENDER_TYPE = 23;
inline constexpr int ATTRIB_RENDER_LEVEL = 2;
inline constexpr int ATTRIB_TRANSVOY_ID_TYPE = 24;
inline constexpr int ATTRIB_TRANSVOY_ID_LEVEL = 2;
inline constexpr int ATTRIB_GEN_NAME_TYPE = 30;
inline constexpr int ATTRIB_GEN_NAME_LEVEL = 2;
inline constexpr int ATTRIB_GEN_INTEGER_TYPE = 31;
inline constexpr int ATTRIB_GEN_INTEGER_LEVEL = 3;
inline constexpr int ATTRIB_GEN_REAL_TYPE = 32;
inline constexpr int ATTRIB_GEN_REAL_LEVEL = 3;
inline constexpr int ATTRIB_GEN_STRING_TYPE = 33;
inline constexpr int ATTRIB_GEN_STRING_LEVEL = 3;
inline constexpr int ATTRIB_GEN_WSTRING_TYPE = 34;
inline constexpr int ATTRIB_GEN_WSTRING_LEVEL = 3;
