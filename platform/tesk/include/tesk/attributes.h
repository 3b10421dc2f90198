#pragma once
// Colour, render and generic named attributes.
//
// Stands in for the kernel's attribute kinds. An entity carries at most one ATTRIB_RGB, one
// ATTRIB_COL and one ATTRIB_RENDER, and at most one named attribute of each name: setting
// again changes the existing attribute in place (it keeps its place in the chain).
#include <string>

#include "tesk/entity.h"

class rgb_color {
public:
    rgb_color() = default;
    rgb_color(double red, double green, double blue) : m_red(red), m_green(green), m_blue(blue) {}
    double red() const { return m_red; }
    double green() const { return m_green; }
    double blue() const { return m_blue; }

private:
    double m_red = 0.0;
    double m_green = 0.0;
    double m_blue = 0.0;
};

// A true colour, components 0 to 1.
class ATTRIB_RGB : public ATTRIB {
public:
    ATTRIB_RGB() : ATTRIB(nullptr) {}
    ATTRIB_RGB(ENTITY* owner, const rgb_color& color) : ATTRIB(nullptr), m_color(color) { attach_to(owner); }
    const char* type_name() const override { return "ATTRIB_RGB"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ATTRIB>(this, level, ATTRIB_RGB_TYPE, ATTRIB_RGB_LEVEL);
    }
    const rgb_color& color() const { return m_color; }
    void set_color(const rgb_color& color) { m_color = color; }
    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;

private:
    rgb_color m_color;
};

// An indexed colour of the kernel's palette: 0 black, 1 red, 2 green, 3 blue, 4 cyan,
// 5 yellow, 6 magenta, 7 white.
class ATTRIB_COL : public ATTRIB {
public:
    ATTRIB_COL() : ATTRIB(nullptr) {}
    ATTRIB_COL(ENTITY* owner, int index) : ATTRIB(nullptr), m_index(index) { attach_to(owner); }
    const char* type_name() const override { return "ATTRIB_COL"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ATTRIB>(this, level, ATTRIB_COL_TYPE, ATTRIB_COL_LEVEL);
    }
    int colour() const { return m_index; }
    void set_colour(int index) { m_index = index; }
    // The palette colour of the index; false for an index outside the palette.
    static bool palette_rgb(int index, rgb_color& color);
    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;

private:
    int m_index = 0;
};

// Render material: transparency 0 (opaque) to 1 (clear).
class ATTRIB_RENDER : public ATTRIB {
public:
    ATTRIB_RENDER() : ATTRIB(nullptr) {}
    ATTRIB_RENDER(ENTITY* owner, double transparency) : ATTRIB(nullptr), m_transparency(transparency) {
        attach_to(owner);
    }
    const char* type_name() const override { return "ATTRIB_RENDER"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ATTRIB>(this, level, ATTRIB_RENDER_TYPE, ATTRIB_RENDER_LEVEL);
    }
    double transparency() const { return m_transparency; }
    void set_transparency(double t) { m_transparency = t; }
    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;

private:
    double m_transparency = 0.0;
};

// Base of the generic named attributes; the name is narrow text.
class ATTRIB_GEN_NAME : public ATTRIB {
public:
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ATTRIB>(this, level, ATTRIB_GEN_NAME_TYPE, ATTRIB_GEN_NAME_LEVEL);
    }
    const char* name() const { return m_name.c_str(); }
    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;

protected:
    // Derived kinds attach at the end of their constructors, once their value is set.
    explicit ATTRIB_GEN_NAME(const char* name) : ATTRIB(nullptr), m_name(name ? name : "") {}

private:
    std::string m_name;
};

class ATTRIB_GEN_INTEGER : public ATTRIB_GEN_NAME {
public:
    ATTRIB_GEN_INTEGER() : ATTRIB_GEN_NAME(nullptr) {}
    ATTRIB_GEN_INTEGER(ENTITY* owner, const char* name, int value) : ATTRIB_GEN_NAME(name), m_value(value) {
        attach_to(owner);
    }
    const char* type_name() const override { return "ATTRIB_GEN_INTEGER"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ATTRIB_GEN_NAME>(this, level, ATTRIB_GEN_INTEGER_TYPE, ATTRIB_GEN_INTEGER_LEVEL);
    }
    int value() const { return m_value; }
    void set_value(int value) { m_value = value; }
    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;

private:
    int m_value = 0;
};

class ATTRIB_GEN_REAL : public ATTRIB_GEN_NAME {
public:
    ATTRIB_GEN_REAL() : ATTRIB_GEN_NAME(nullptr) {}
    ATTRIB_GEN_REAL(ENTITY* owner, const char* name, double value) : ATTRIB_GEN_NAME(name), m_value(value) {
        attach_to(owner);
    }
    const char* type_name() const override { return "ATTRIB_GEN_REAL"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ATTRIB_GEN_NAME>(this, level, ATTRIB_GEN_REAL_TYPE, ATTRIB_GEN_REAL_LEVEL);
    }
    double value() const { return m_value; }
    void set_value(double value) { m_value = value; }
    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;

private:
    double m_value = 0.0;
};

// Narrow text (bytes as given, no code page).
class ATTRIB_GEN_STRING : public ATTRIB_GEN_NAME {
public:
    ATTRIB_GEN_STRING() : ATTRIB_GEN_NAME(nullptr) {}
    ATTRIB_GEN_STRING(ENTITY* owner, const char* name, const char* value)
        : ATTRIB_GEN_NAME(name), m_value(value ? value : "") {
        attach_to(owner);
    }
    const char* type_name() const override { return "ATTRIB_GEN_STRING"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ATTRIB_GEN_NAME>(this, level, ATTRIB_GEN_STRING_TYPE, ATTRIB_GEN_STRING_LEVEL);
    }
    const char* value() const { return m_value.c_str(); }
    void set_value(const char* value) { m_value = value ? value : ""; }
    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;

private:
    std::string m_value;
};

class ATTRIB_GEN_WSTRING : public ATTRIB_GEN_NAME {
public:
    ATTRIB_GEN_WSTRING() : ATTRIB_GEN_NAME(nullptr) {}
    ATTRIB_GEN_WSTRING(ENTITY* owner, const char* name, const wchar_t* value)
        : ATTRIB_GEN_NAME(name), m_value(value ? value : L"") {
        attach_to(owner);
    }
    const char* type_name() const override { return "ATTRIB_GEN_WSTRING"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ATTRIB_GEN_NAME>(this, level, ATTRIB_GEN_WSTRING_TYPE, ATTRIB_GEN_WSTRING_LEVEL);
    }
    const wchar_t* value() const { return m_value.c_str(); }
    void set_value(const wchar_t* value) { m_value = value ? value : L""; }
    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;

private:
    std::wstring m_value;
};

bool is_ATTRIB_RGB(const ENTITY* entity);
bool is_ATTRIB_COL(const ENTITY* entity);
bool is_ATTRIB_RENDER(const ENTITY* entity);
bool is_ATTRIB_GEN_NAME(const ENTITY* entity);
bool is_ATTRIB_GEN_INTEGER(const ENTITY* entity);
bool is_ATTRIB_GEN_REAL(const ENTITY* entity);
bool is_ATTRIB_GEN_STRING(const ENTITY* entity);
bool is_ATTRIB_GEN_WSTRING(const ENTITY* entity);

// The entity's colour: its ATTRIB_RGB, else its ATTRIB_COL through the palette. With inherit
// 1 an entity without colour takes its owner's (a face its body's). `found` is 1 when a
// colour was found, else 0 (and the colour is black); the outcome fails only for a null or
// lost entity.
outcome api_rh_get_entity_rgb(ENTITY* entity, rgb_color& color, int inherit, int& found);
// Sets the entity's ATTRIB_RGB; components outside 0 to 1 fail and change nothing.
outcome api_rh_set_entity_rgb(ENTITY* entity, const rgb_color& color);
// Sets the transparency of every listed entity's ATTRIB_RENDER; a value outside 0 to 1
// fails and changes nothing.
outcome api_rh_set_material_transp(const ENTITY_LIST& entities, double transparency);

// Adds (or changes) the entity's named attribute of that name.
outcome api_add_generic_named_attribute(ENTITY* entity, const char* name, int value);
outcome api_add_generic_named_attribute(ENTITY* entity, const char* name, double value);
outcome api_add_generic_named_attribute(ENTITY* entity, const char* name, const char* value);
outcome api_add_generic_named_attribute(ENTITY* entity, const char* name, const wchar_t* value);
// The entity's named attribute of that name, or null in `found` (an ok outcome). A null
// entity or name fails.
outcome api_find_named_attribute(const ENTITY* entity, const char* name, ATTRIB_GEN_NAME*& found);
