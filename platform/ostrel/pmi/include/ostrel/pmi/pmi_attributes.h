#pragma once
// The PMI library's six annotation attributes. Each keeps its data in one record (`data()`),
// read by the library's getters and saved whole in its kernel-file record; names and ids are
// named attributes on the attribute itself ("ATTRIB_XTESK_NAME", "ATTRIB_XTESK_ID"). Each
// joins its owner's chain complete, at the end of its constructor.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ostrel/pmi/pmi_entities.h"
#include "ostrel/pmi/pmi_kind_identity.h"
#include "ostrel/pmi/pmi_values.h"
#include "tesk/entity.h"
#include "tesk/kernel_file.h"

// What the six kinds share.
class ATTRIB_QOBXPMI : public ATTRIB {
public:
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ATTRIB>(this, level, ATTRIB_QOBXPMI_TYPE, ATTRIB_QOBXPMI_LEVEL);
    }

protected:
    ATTRIB_QOBXPMI() : ATTRIB(nullptr) {}
};

// A text note and a flag note carry the same record.
struct QOBXPMI_TEXT_DATA {
    std::optional<QOBXPMI_DISPLAY_PROPERTIES> display;
    std::optional<std::wstring> text;
};

// The record and getters text and flag notes share; no kind of its own.
class ATTRIB_QOBXPMI_TEXT_RECORD : public ATTRIB_QOBXPMI {
public:
    QOBXPMI_TEXT_DATA& data() { return m_data; }
    const QOBXPMI_TEXT_DATA& data() const { return m_data; }
    const QOBXPMI_DISPLAY_PROPERTIES* get_display_properties() const {
        return m_data.display ? &*m_data.display : nullptr;
    }
    const wchar_t* get_wtext() const { return ostrel::pmi::detail::textOrNull(m_data.text); }
    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;

protected:
    ATTRIB_QOBXPMI_TEXT_RECORD() = default;
    // The kinds attach at the end of their own constructors, complete.
    explicit ATTRIB_QOBXPMI_TEXT_RECORD(QOBXPMI_TEXT_DATA data) : m_data(std::move(data)) {}

private:
    QOBXPMI_TEXT_DATA m_data;
};

class ATTRIB_QOBXPMI_TEXT : public ATTRIB_QOBXPMI_TEXT_RECORD {
public:
    ATTRIB_QOBXPMI_TEXT() = default;
    ATTRIB_QOBXPMI_TEXT(ENTITY* owner, QOBXPMI_TEXT_DATA data) : ATTRIB_QOBXPMI_TEXT_RECORD(std::move(data)) {
        attach_to(owner);
    }
    const char* type_name() const override { return "ATTRIB_QOBXPMI_TEXT"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ATTRIB_QOBXPMI>(this, level, ATTRIB_QOBXPMI_TEXT_TYPE,
                                                       ATTRIB_QOBXPMI_TEXT_LEVEL);
    }
};

class ATTRIB_QOBXPMI_FLAGNOTE : public ATTRIB_QOBXPMI_TEXT_RECORD {
public:
    ATTRIB_QOBXPMI_FLAGNOTE() = default;
    ATTRIB_QOBXPMI_FLAGNOTE(ENTITY* owner, QOBXPMI_TEXT_DATA data) : ATTRIB_QOBXPMI_TEXT_RECORD(std::move(data)) {
        attach_to(owner);
    }
    const char* type_name() const override { return "ATTRIB_QOBXPMI_FLAGNOTE"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ATTRIB_QOBXPMI>(this, level, ATTRIB_QOBXPMI_FLAGNOTE_TYPE,
                                                       ATTRIB_QOBXPMI_FLAGNOTE_LEVEL);
    }
};

// An attribute that owns one object of the library (lost with it); null when it has none.
template <class Object>
class ATTRIB_QOBXPMI_OWNING : public ATTRIB_QOBXPMI {
public:
    void save_data(tesk::record_writer& out) const override { out.put_ref(m_object); }
    void restore_data(tesk::record_reader& in) override { m_object = in.template get_owned_as<Object>(this); }
    void owned_entities(std::vector<ENTITY*>& out) const override {
        ATTRIB_QOBXPMI::owned_entities(out);
        if (m_object) out.push_back(m_object);
    }

protected:
    ATTRIB_QOBXPMI_OWNING() = default;
    explicit ATTRIB_QOBXPMI_OWNING(Object* object) : m_object(object) {
        if (m_object) link_owner(m_object, this);
    }
    Object* object() const { return m_object; }
    void lose_owned() override {
        if (ENTITY* object = std::exchange(m_object, nullptr)) {
            link_owner(object, nullptr);
            object->lose();
        }
        ATTRIB_QOBXPMI::lose_owned();
    }
    void forget_owned(ENTITY* child) override {
        if (child == m_object) {
            m_object = nullptr;
        } else {
            ATTRIB_QOBXPMI::forget_owned(child);
        }
    }

private:
    Object* m_object = nullptr;
};

class ATTRIB_QOBXPMI_DATUM : public ATTRIB_QOBXPMI_OWNING<QOBXPMI_DATUM> {
public:
    ATTRIB_QOBXPMI_DATUM() = default;
    ATTRIB_QOBXPMI_DATUM(ENTITY* owner, QOBXPMI_DATUM* datum) : ATTRIB_QOBXPMI_OWNING(datum) { attach_to(owner); }
    const char* type_name() const override { return "ATTRIB_QOBXPMI_DATUM"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ATTRIB_QOBXPMI>(this, level, ATTRIB_QOBXPMI_DATUM_TYPE,
                                                       ATTRIB_QOBXPMI_DATUM_LEVEL);
    }
    QOBXPMI_DATUM* get_datum() const { return object(); }
};

class ATTRIB_QOBXPMI_DATUM_TARGET : public ATTRIB_QOBXPMI_OWNING<QOBXPMI_DATUMTGT> {
public:
    ATTRIB_QOBXPMI_DATUM_TARGET() = default;
    ATTRIB_QOBXPMI_DATUM_TARGET(ENTITY* owner, QOBXPMI_DATUMTGT* target) : ATTRIB_QOBXPMI_OWNING(target) {
        attach_to(owner);
    }
    const char* type_name() const override { return "ATTRIB_QOBXPMI_DATUM_TARGET"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ATTRIB_QOBXPMI>(this, level, ATTRIB_QOBXPMI_DATUM_TARGET_TYPE,
                                                       ATTRIB_QOBXPMI_DATUM_TARGET_LEVEL);
    }
    QOBXPMI_DATUMTGT* get_datum_target() const { return object(); }
};

struct QOBXPMI_GEOM_TOL_DATA {
    std::optional<QOBXPMI_DISPLAY_PROPERTIES> display;
    int toleranceType = 0;
    int allAround = 0;
    std::optional<QOBXPMI_NOTE> note;
    // Rows (entries may be null); their frames name datums of the same file.
    std::vector<std::optional<QOBXPMI_GEOM_TOL_ROW>> rows;
};

class ATTRIB_QOBXPMI_GEOM_TOL : public ATTRIB_QOBXPMI {
public:
    ATTRIB_QOBXPMI_GEOM_TOL() = default;
    ATTRIB_QOBXPMI_GEOM_TOL(ENTITY* owner, QOBXPMI_GEOM_TOL_DATA data);
    const char* type_name() const override { return "ATTRIB_QOBXPMI_GEOM_TOL"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ATTRIB_QOBXPMI>(this, level, ATTRIB_QOBXPMI_GEOM_TOL_TYPE,
                                                       ATTRIB_QOBXPMI_GEOM_TOL_LEVEL);
    }
    const QOBXPMI_GEOM_TOL_DATA& data() const { return m_data; }
    const QOBXPMI_DISPLAY_PROPERTIES* get_display_properties() const {
        return m_data.display ? &*m_data.display : nullptr;
    }
    int get_tolerance_type() const { return m_data.toleranceType; }
    int get_all_around() const { return m_data.allAround; }
    const QOBXPMI_NOTE* GetPMINote() const { return m_data.note ? &*m_data.note : nullptr; }
    int get_geom_tol_row_count() const { return static_cast<int>(m_data.rows.size()); }
    // 1 with the row (null for a null entry), 0 past the end.
    int get_geom_tol_row_at(int index, const QOBXPMI_GEOM_TOL_ROW*& row) const;
    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;
    void referenced_entities(std::vector<ENTITY*>& out) const override;

protected:
    void forget_referenced(ENTITY* target) override;

private:
    void refer_to_datums();
    QOBXPMI_GEOM_TOL_DATA m_data;
};

struct QOBXPMI_ROUGHNESS_DATA {
    std::optional<QOBXPMI_DISPLAY_PROPERTIES> display;
    int obtentionType = 0;
    int applicabilityType = 0;
    std::vector<std::optional<std::wstring>> fields;  // null entries allowed
};

class ATTRIB_QOBXPMI_ROUGHNESS : public ATTRIB_QOBXPMI {
public:
    ATTRIB_QOBXPMI_ROUGHNESS() = default;
    ATTRIB_QOBXPMI_ROUGHNESS(ENTITY* owner, QOBXPMI_ROUGHNESS_DATA data) : m_data(std::move(data)) { attach_to(owner); }
    const char* type_name() const override { return "ATTRIB_QOBXPMI_ROUGHNESS"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ATTRIB_QOBXPMI>(this, level, ATTRIB_QOBXPMI_ROUGHNESS_TYPE,
                                                       ATTRIB_QOBXPMI_ROUGHNESS_LEVEL);
    }
    QOBXPMI_ROUGHNESS_DATA& data() { return m_data; }
    const QOBXPMI_ROUGHNESS_DATA& data() const { return m_data; }
    const QOBXPMI_DISPLAY_PROPERTIES* get_display_properties() const {
        return m_data.display ? &*m_data.display : nullptr;
    }
    int get_obtention_type() const { return m_data.obtentionType; }
    int get_applicability_type() const { return m_data.applicabilityType; }
    int get_field_count() const { return static_cast<int>(m_data.fields.size()); }
    const wchar_t* get_wfield_at(int index) const;
    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;

private:
    QOBXPMI_ROUGHNESS_DATA m_data;
};

// Kind tests: the kind or one derived from it.
bool is_ATTRIB_QOBXPMI(const ENTITY* entity);
bool is_ATTRIB_QOBXPMI_TEXT(const ENTITY* entity);
bool is_ATTRIB_QOBXPMI_FLAGNOTE(const ENTITY* entity);
bool is_ATTRIB_QOBXPMI_DATUM(const ENTITY* entity);
bool is_ATTRIB_QOBXPMI_DATUM_TARGET(const ENTITY* entity);
bool is_ATTRIB_QOBXPMI_GEOM_TOL(const ENTITY* entity);
bool is_ATTRIB_QOBXPMI_ROUGHNESS(const ENTITY* entity);

namespace ostrel::pmi {
// Registers every kind of the library with the kernel's file reader; safe to call again and
// from several threads. Programs linking the library have it done at start already.
bool registerPmiKinds();
}  // namespace ostrel::pmi
