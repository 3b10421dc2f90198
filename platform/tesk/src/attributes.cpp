/*
 * Stores colours, transparency, named values and numeric ids as attributes on an entity's chain,
 * and offers the api_ calls that set and read them. The api_ calls first pass enterCall, then
 * refuse null or deleted entities, then check their other arguments, and only then touch a chain.
 * Lookups walk the chain with dynamic_cast, so an attribute's class decides what it counts as.
 * Setters change an attribute in place where one of the right kind exists and otherwise create one
 * owned by the entity. Each save_data has a restore_data that must read the same fields in the
 * same order.
 */
#include "tesk/attributes.h"
#include "tesk/attrib_transvoy_id.h"

#include <cmath>
#include <cstring>

#include "tesk/kernel_file.h"
#include "tesk/modeller.h"

namespace {

// Returns the first match in chain order. Attributes are appended at the tail, so with several of
// one kind the oldest wins. The entity must not be null.
template <class T>
T* findAttrib(const ENTITY* entity) {
    for (ATTRIB* a = entity->attrib(); a; a = a->next()) {
        if (auto* found = dynamic_cast<T*>(a)) {
            return found;
        }
    }
    return nullptr;
}

// Matches a named attribute of whatever value kind, because the cast is to their shared base. The
// comparison is by exact bytes, so case matters.
ATTRIB_GEN_NAME* findNamed(const ENTITY* entity, const char* name) {
    for (ATTRIB* a = entity->attrib(); a; a = a->next()) {
        auto* named = dynamic_cast<ATTRIB_GEN_NAME*>(a);
        if (named && std::strcmp(named->name(), name) == 0) {
            return named;
        }
    }
    return nullptr;
}

// Both ends are allowed. NaN fails both comparisons and so counts as outside the range.
bool inUnitRange(double v) { return v >= 0.0 && v <= 1.0; }

// Turns a null or deleted entity into a failed outcome carrying the name of the calling api
// function. The null test comes first so that the two cases give different errors.
outcome checkEntity(const ENTITY* entity, const char* call) {
    if (!entity) {
        return tesk::failure(tesk::bad_argument, std::string(call) + ": null entity");
    }
    if (!tesk::is_alive(entity)) {
        return tesk::failure(tesk::entity_deleted, call);
    }
    return outcome();
}

// Sets the named attribute of kind T: changes one of the same kind in place, replaces one
// of another kind.
template <class T, class V>
outcome addNamed(const char* call, ENTITY* entity, const char* name, V value) {
    if (outcome gate = tesk::detail::enterCall(call); !gate.ok()) {
        return gate;
    }
    if (outcome valid = checkEntity(entity, call); !valid.ok()) {
        return valid;
    }
    if (!name || !*name) {
        return tesk::failure(tesk::bad_argument, std::string(call) + ": empty name");
    }
    // The lookup ignores the kind, so a name is not given a second attribute here. If "size" holds
    // the integer 3 and 2.5 is added, the cast to the real kind fails, the integer is lost and a
    // real takes the name.
    if (ATTRIB_GEN_NAME* existing = findNamed(entity, name)) {
        if (auto* same = dynamic_cast<T*>(existing)) {
            same->set_value(value);
            return outcome();
        }
        // lose() unlinks and deletes the old attribute, so `existing` is dead after this. The
        // replacement goes to the end of the chain, not to the old position.
        existing->lose();
    }
    // The pointer is not kept because the entity owns the attribute through its chain and frees it
    // when it is lost itself.
    new T(entity, name, value);
    return outcome();
}

}  // namespace

void ATTRIB_RGB::save_data(tesk::record_writer& out) const {
    out.put_f64(m_color.red());
    out.put_f64(m_color.green());
    out.put_f64(m_color.blue());
}

void ATTRIB_RGB::restore_data(tesk::record_reader& in) {
    const double r = in.get_f64();
    const double g = in.get_f64();
    const double b = in.get_f64();
    if (!inUnitRange(r) || !inUnitRange(g) || !inUnitRange(b)) {
        in.corrupt("colour component outside 0 to 1");
    }
    m_color = rgb_color(r, g, b);
}

// Valid indexes are 0 to 7; for example 4 gives (0, 1, 1). For any other index `color` is left as
// it was, which api_rh_get_entity_rgb relies on to keep its default.
bool ATTRIB_COL::palette_rgb(int index, rgb_color& color) {
    static const rgb_color palette[] = {
        {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1},
    };
    if (index < 0 || index >= static_cast<int>(std::size(palette))) {
        return false;
    }
    color = palette[index];
    return true;
}

void ATTRIB_COL::save_data(tesk::record_writer& out) const { out.put_i32(m_index); }
// The index is taken as read; palette_rgb turns down values outside the palette when the colour is
// looked up.
void ATTRIB_COL::restore_data(tesk::record_reader& in) { m_index = in.get_i32(); }

void ATTRIB_RENDER::save_data(tesk::record_writer& out) const { out.put_f64(m_transparency); }
void ATTRIB_RENDER::restore_data(tesk::record_reader& in) {
    m_transparency = in.get_f64();
    if (!inUnitRange(m_transparency)) {
        in.corrupt("transparency outside 0 to 1");
    }
}

void ATTRIB_GEN_NAME::save_data(tesk::record_writer& out) const { out.put_string(m_name); }
void ATTRIB_GEN_NAME::restore_data(tesk::record_reader& in) {
    m_name = in.get_string();
    // findNamed compares names as C strings, so an embedded null character would cut the
    // comparison short. Empty names are refused as they are in addNamed.
    if (m_name.empty() || m_name.find('\0') != std::string::npos) {
        in.corrupt("bad attribute name");
    }
}

// The name part is written before the value. The value kinds below follow the same layout, and
// each restore must call the base first to stay in step with the record.
void ATTRIB_GEN_INTEGER::save_data(tesk::record_writer& out) const {
    ATTRIB_GEN_NAME::save_data(out);
    out.put_i32(m_value);
}
void ATTRIB_GEN_INTEGER::restore_data(tesk::record_reader& in) {
    ATTRIB_GEN_NAME::restore_data(in);
    m_value = in.get_i32();
}

void ATTRIB_GEN_REAL::save_data(tesk::record_writer& out) const {
    ATTRIB_GEN_NAME::save_data(out);
    out.put_f64(m_value);
}
void ATTRIB_GEN_REAL::restore_data(tesk::record_reader& in) {
    ATTRIB_GEN_NAME::restore_data(in);
    m_value = in.get_f64();
}

void ATTRIB_GEN_STRING::save_data(tesk::record_writer& out) const {
    ATTRIB_GEN_NAME::save_data(out);
    out.put_string(m_value);
}
void ATTRIB_GEN_STRING::restore_data(tesk::record_reader& in) {
    ATTRIB_GEN_NAME::restore_data(in);
    m_value = in.get_string();
}

void ATTRIB_GEN_WSTRING::save_data(tesk::record_writer& out) const {
    ATTRIB_GEN_NAME::save_data(out);
    out.put_wstring(m_value);
}
void ATTRIB_GEN_WSTRING::restore_data(tesk::record_reader& in) {
    ATTRIB_GEN_NAME::restore_data(in);
    m_value = in.get_wstring();
}

// These tests accept null and answer false for it, since dynamic_cast of a null pointer gives
// null.
bool is_ATTRIB_RGB(const ENTITY* e) { return dynamic_cast<const ATTRIB_RGB*>(e) != nullptr; }
bool is_ATTRIB_COL(const ENTITY* e) { return dynamic_cast<const ATTRIB_COL*>(e) != nullptr; }
bool is_ATTRIB_RENDER(const ENTITY* e) { return dynamic_cast<const ATTRIB_RENDER*>(e) != nullptr; }
// Also true for the integer, real, string and wide string kinds, which derive from this class.
bool is_ATTRIB_GEN_NAME(const ENTITY* e) { return dynamic_cast<const ATTRIB_GEN_NAME*>(e) != nullptr; }
bool is_ATTRIB_GEN_INTEGER(const ENTITY* e) { return dynamic_cast<const ATTRIB_GEN_INTEGER*>(e) != nullptr; }
bool is_ATTRIB_GEN_REAL(const ENTITY* e) { return dynamic_cast<const ATTRIB_GEN_REAL*>(e) != nullptr; }
bool is_ATTRIB_GEN_STRING(const ENTITY* e) { return dynamic_cast<const ATTRIB_GEN_STRING*>(e) != nullptr; }
bool is_ATTRIB_GEN_WSTRING(const ENTITY* e) { return dynamic_cast<const ATTRIB_GEN_WSTRING*>(e) != nullptr; }

outcome api_rh_get_entity_rgb(ENTITY* entity, rgb_color& color, int inherit, int& found) {
    // The results are reset before any check, so a failed call still leaves defined values in
    // them.
    found = 0;
    color = rgb_color();
    if (outcome gate = tesk::detail::enterCall("api_rh_get_entity_rgb"); !gate.ok()) {
        return gate;
    }
    if (outcome valid = checkEntity(entity, "api_rh_get_entity_rgb"); !valid.ok()) {
        return valid;
    }
    // Without `inherit` only the entity itself is examined; with it the walk climbs through the
    // owners until a colour turns up. At each level an RGB attribute beats a palette one. A
    // palette index of 9 counts as no colour, so the walk goes on to the owner.
    for (ENTITY* e = entity; e; e = inherit ? e->owner() : nullptr) {
        if (auto* rgb = findAttrib<ATTRIB_RGB>(e)) {
            color = rgb->color();
            found = 1;
            return outcome();
        }
        if (auto* col = findAttrib<ATTRIB_COL>(e); col && ATTRIB_COL::palette_rgb(col->colour(), color)) {
            found = 1;
            return outcome();
        }
    }
    // Finding no colour is still a success, so callers must test `found`.
    return outcome();
}

outcome api_rh_set_entity_rgb(ENTITY* entity, const rgb_color& color) {
    if (outcome gate = tesk::detail::enterCall("api_rh_set_entity_rgb"); !gate.ok()) {
        return gate;
    }
    if (outcome valid = checkEntity(entity, "api_rh_set_entity_rgb"); !valid.ok()) {
        return valid;
    }
    if (!inUnitRange(color.red()) || !inUnitRange(color.green()) || !inUnitRange(color.blue())) {
        return tesk::failure(tesk::bad_argument, "api_rh_set_entity_rgb: component outside 0 to 1");
    }
    // A palette colour already on the entity is left in place; the getter looks for RGB first, so
    // the new colour takes effect anyway.
    if (auto* rgb = findAttrib<ATTRIB_RGB>(entity)) {
        rgb->set_color(color);
    } else {
        new ATTRIB_RGB(entity, color);
    }
    return outcome();
}

outcome api_rh_set_material_transp(const ENTITY_LIST& entities, double transparency) {
    if (outcome gate = tesk::detail::enterCall("api_rh_set_material_transp"); !gate.ok()) {
        return gate;
    }
    if (!inUnitRange(transparency)) {
        return tesk::failure(tesk::bad_argument, "api_rh_set_material_transp: transparency outside 0 to 1");
    }
    // All entities are checked before the first is changed, so one bad entry fails the call with
    // no transparency altered. Merging the two loops would lose that.
    for (ENTITY* entity : entities) {
        if (outcome valid = checkEntity(entity, "api_rh_set_material_transp"); !valid.ok()) {
            return valid;
        }
    }
    for (ENTITY* entity : entities) {
        if (auto* render = findAttrib<ATTRIB_RENDER>(entity)) {
            render->set_transparency(transparency);
        } else {
            new ATTRIB_RENDER(entity, transparency);
        }
    }
    return outcome();
}

// The type of the value picks the attribute kind in these overloads: 2 makes an integer attribute
// and 2.0 a real one, replacing an integer of the same name.
outcome api_add_generic_named_attribute(ENTITY* entity, const char* name, int value) {
    return addNamed<ATTRIB_GEN_INTEGER>("api_add_generic_named_attribute", entity, name, value);
}
outcome api_add_generic_named_attribute(ENTITY* entity, const char* name, double value) {
    return addNamed<ATTRIB_GEN_REAL>("api_add_generic_named_attribute", entity, name, value);
}
outcome api_add_generic_named_attribute(ENTITY* entity, const char* name, const char* value) {
    return addNamed<ATTRIB_GEN_STRING>("api_add_generic_named_attribute", entity, name, value);
}
outcome api_add_generic_named_attribute(ENTITY* entity, const char* name, const wchar_t* value) {
    return addNamed<ATTRIB_GEN_WSTRING>("api_add_generic_named_attribute", entity, name, value);
}

outcome api_find_named_attribute(const ENTITY* entity, const char* name, ATTRIB_GEN_NAME*& found) {
    found = nullptr;
    if (outcome gate = tesk::detail::enterCall("api_find_named_attribute"); !gate.ok()) {
        return gate;
    }
    if (outcome valid = checkEntity(entity, "api_find_named_attribute"); !valid.ok()) {
        return valid;
    }
    if (!name) {
        return tesk::failure(tesk::bad_argument, "api_find_named_attribute: null name");
    }
    // An unknown name gives success with a null `found`. An empty name is not refused here, unlike
    // when adding.
    found = findNamed(entity, name);
    return outcome();
}

// Keeps walking to the end of the chain and returns the last match, the one attached most
// recently, where findAttrib would return the oldest. Null is accepted and gives null.
ATTRIB_TRANSVOY_ID* ATTRIB_TRANSVOY_ID::find(const ENTITY* entity) {
    ATTRIB_TRANSVOY_ID* newest = nullptr;
    if (entity) {
        for (ATTRIB* a = entity->attrib(); a; a = a->next()) {
            if (auto* id = dynamic_cast<ATTRIB_TRANSVOY_ID*>(a)) {
                newest = id;
            }
        }
    }
    return newest;
}

void ATTRIB_TRANSVOY_ID::save_data(tesk::record_writer& out) const { out.put_i32(m_number); }
void ATTRIB_TRANSVOY_ID::restore_data(tesk::record_reader& in) { m_number = in.get_i32(); }

bool is_ATTRIB_TRANSVOY_ID(const ENTITY* e) { return dynamic_cast<const ATTRIB_TRANSVOY_ID*>(e) != nullptr; }
