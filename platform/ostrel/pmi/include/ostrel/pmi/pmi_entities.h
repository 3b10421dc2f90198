/*
 * Defines four entity classes that sit directly under ENTITY and hold PMI content as plain
 * records. A record arrives whole through the constructor or through restore_data, getters then
 * answer from it, and save_data writes it out. Absent optional parts come back as a null pointer,
 * or as a false or 0 result that leaves the caller's output alone. Datums point to their targets
 * and captures to their members without owning them, so these two also override
 * referenced_entities and forget_referenced, the hooks that deal with such pointers.
 */
#pragma once
// The PMI library's entities of their own: the datum and datum-target objects that datum
// attributes hold, dimensions and captures. Each keeps its data in one record (`data()`), read
// by the library's getters and saved whole in its kernel-file record; names and ids are named
// attributes on the entity ("ATTRIB_XTESK_NAME", "ATTRIB_XTESK_ID").
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ostrel/pmi/pmi_kind_identity.h"
#include "ostrel/pmi/pmi_values.h"
#include "tesk/entity.h"

class QOBXPMI_DATUMTGT;

struct QOBXPMI_DATUMTGT_DATA {
    std::optional<QOBXPMI_DISPLAY_PROPERTIES> display;
    std::optional<std::wstring> note;
    int targetType = 0;
    std::optional<QOBposition> position1;
    std::optional<QOBposition> position2;
};

class QOBXPMI_DATUMTGT : public ENTITY {
public:
    QOBXPMI_DATUMTGT() = default;
    explicit QOBXPMI_DATUMTGT(QOBXPMI_DATUMTGT_DATA data) : m_data(std::move(data)) {}
    const char* type_name() const override { return "QOBXPMI_DATUMTGT"; }
    // Level 0 asks for the object's own kind. As QOBXPMI_DATUMTGT_LEVEL is 1, identity(1) gives
    // the same identifier for a datum target, and this is how a test for the kind also accepts
    // classes derived from it.
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ENTITY>(this, level, QOBXPMI_DATUMTGT_TYPE, QOBXPMI_DATUMTGT_LEVEL);
    }
    // Writes through this reference change the stored record directly, so the getters show them at
    // once. Pointers handed out earlier by get_wnote or get_display_properties may dangle once the
    // part behind them is replaced or reset.
    QOBXPMI_DATUMTGT_DATA& data() { return m_data; }
    const QOBXPMI_DATUMTGT_DATA& data() const { return m_data; }

    // Points into the record rather than to a copy, so the result must not outlive the entity.
    const QOBXPMI_DISPLAY_PROPERTIES* get_display_properties() const {
        return m_data.display ? &*m_data.display : nullptr;
    }
    const wchar_t* get_wnote() const { return ostrel::pmi::detail::textOrNull(m_data.note); }
    int get_datum_target_type() const { return m_data.targetType; }
    // False, leaving `point` alone, when the target has no such position.
    bool get_position1(QOBposition& point) const;
    // The two positions are separate optionals, so a target may have one without the other; test
    // each result.
    bool get_position2(QOBposition& point) const;

    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;

private:
    QOBXPMI_DATUMTGT_DATA m_data;
};

struct QOBXPMI_DATUM_DATA {
    std::optional<QOBXPMI_DISPLAY_PROPERTIES> display;
    std::optional<std::wstring> label;
    // Its targets, entities of the same file it does not own (null entries allowed).
    std::vector<QOBXPMI_DATUMTGT*> targets;
};

class QOBXPMI_DATUM : public ENTITY {
public:
    QOBXPMI_DATUM() = default;
    explicit QOBXPMI_DATUM(QOBXPMI_DATUM_DATA data);
    const char* type_name() const override { return "QOBXPMI_DATUM"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ENTITY>(this, level, QOBXPMI_DATUM_TYPE, QOBXPMI_DATUM_LEVEL);
    }
    // Read-only, unlike the datum target's data(), because the record holds pointers to other
    // entities: outside code cannot swap them here without the class taking part.
    const QOBXPMI_DATUM_DATA& data() const { return m_data; }

    const QOBXPMI_DISPLAY_PROPERTIES* get_display_properties() const {
        return m_data.display ? &*m_data.display : nullptr;
    }
    const wchar_t* get_wlabel() const { return ostrel::pmi::detail::textOrNull(m_data.label); }
    // Null entries are counted too, so an index below the count can still yield a null target.
    int get_datumtgt_count() const { return static_cast<int>(m_data.targets.size()); }
    QOBXPMI_DATUMTGT* get_datumtgt_at(int index) const;

    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;
    void referenced_entities(std::vector<ENTITY*>& out) const override;

protected:
    void forget_referenced(ENTITY* target) override;

private:
    QOBXPMI_DATUM_DATA m_data;
};

// Numbers that are not optional start at 0, so a value or tolerance of 0.0 cannot be told from one
// that was never set. The optional parts do keep that difference.
struct QOBXPMI_DIMENSION_DATA {
    std::optional<QOBXPMI_DISPLAY_PROPERTIES> display;
    int type = 0;
    int subtype = 0;
    double value = 0.0;
    int valuePrecision = 0;
    double toleranceUpper = 0.0;
    double toleranceLower = 0.0;
    int tolerancePrecision = 0;
    std::optional<std::wstring> alphanumericUpper;
    std::optional<std::wstring> alphanumericLower;
    std::optional<QOBXPMI_NOTE> note;
    // Optional so that a fake value of 0.0 stays distinct from having none.
    std::optional<double> fakeNumericValue;
    std::optional<std::wstring> fakeAlphanumericValue;
    std::optional<std::wstring> holeCallout;
    // One optional around the pair means both end points exist or neither does, which is why the
    // getter needs just one result for the two.
    std::optional<std::pair<QOBposition, QOBposition>> lineExtremities;
};

class QOBXPMI_DIMENSION : public ENTITY {
public:
    QOBXPMI_DIMENSION() = default;
    explicit QOBXPMI_DIMENSION(QOBXPMI_DIMENSION_DATA data) : m_data(std::move(data)) {}
    const char* type_name() const override { return "QOBXPMI_DIMENSION"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ENTITY>(this, level, QOBXPMI_DIMENSION_TYPE, QOBXPMI_DIMENSION_LEVEL);
    }
    // This record holds values and no entity pointers, so editing it in place leaves no references
    // to keep in step.
    QOBXPMI_DIMENSION_DATA& data() { return m_data; }
    const QOBXPMI_DIMENSION_DATA& data() const { return m_data; }

    const QOBXPMI_DISPLAY_PROPERTIES* get_display_properties() const {
        return m_data.display ? &*m_data.display : nullptr;
    }
    int get_dimension_type() const { return m_data.type; }
    int get_dimension_subtype() const { return m_data.subtype; }
    double get_dimension_value() const { return m_data.value; }
    int get_dimval_precision() const { return m_data.valuePrecision; }
    double get_dimtol_upper_limit() const { return m_data.toleranceUpper; }
    double get_dimtol_lower_limit() const { return m_data.toleranceLower; }
    int get_dimtol_precision() const { return m_data.tolerancePrecision; }
    const wchar_t* get_alphanum_tol_upper_val() const {
        return ostrel::pmi::detail::textOrNull(m_data.alphanumericUpper);
    }
    const wchar_t* get_alphanum_tol_lower_val() const {
        return ostrel::pmi::detail::textOrNull(m_data.alphanumericLower);
    }
    // The note is stored inside the record, so the pointer is good only while the dimension lives
    // and its note is not reset. A note that is present may still answer null for its single
    // texts.
    const QOBXPMI_NOTE* GetDimensionNote() const { return m_data.note ? &*m_data.note : nullptr; }
    // False, leaving `value` alone, when the dimension shows no fake value.
    bool GetFakeDimensionNumericValue(double& value) const;
    const wchar_t* GetFakeDimensionAlphaNumericValue() const {
        return ostrel::pmi::detail::textOrNull(m_data.fakeAlphanumericValue);
    }
    const wchar_t* GetHoleCalloutAlphaNumericValue() const {
        return ostrel::pmi::detail::textOrNull(m_data.holeCallout);
    }
    // 1 with both points, 0 (points left alone) when the dimension has no line.
    int get_dimension_line_extremities(QOBposition& start, QOBposition& end) const;

    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;

private:
    QOBXPMI_DIMENSION_DATA m_data;
};

// Holds the camera alone; the member list is kept beside it in the entity, since it refers to
// other entities.
struct QOBXPMI_CAPTURE_DATA {
    std::optional<QOBXPMI_CAMERA> camera;
};

// A capture lists the annotations it shows (attributes or dimensions of the same file) without
// owning them, in order.
class QOBXPMI_CAPTURE : public ENTITY {
public:
    QOBXPMI_CAPTURE() = default;
    explicit QOBXPMI_CAPTURE(QOBXPMI_CAPTURE_DATA data) : m_data(std::move(data)) {}
    const char* type_name() const override { return "QOBXPMI_CAPTURE"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ENTITY>(this, level, QOBXPMI_CAPTURE_TYPE, QOBXPMI_CAPTURE_LEVEL);
    }
    // Gives write access to the camera but not to the members, which outside code adds through
    // add_member.
    QOBXPMI_CAPTURE_DATA& data() { return m_data; }
    const QOBXPMI_CAPTURE_DATA& data() const { return m_data; }

    void add_member(ENTITY* member);
    // Returns the live list, not a snapshot: adding a member while walking it changes the list
    // being walked.
    const ENTITY_LIST& get_entities() const { return m_members; }
    const QOBXPMI_CAMERA* GetCamera() const { return m_data.camera ? &*m_data.camera : nullptr; }

    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;
    void referenced_entities(std::vector<ENTITY*>& out) const override;

protected:
    // Members are not owned and can be lost before the capture, so the capture needs this hook to
    // learn that a pointer it holds is going away.
    void forget_referenced(ENTITY* target) override;

private:
    QOBXPMI_CAPTURE_DATA m_data;
    ENTITY_LIST m_members;
};

// Useful before casting down from a plain ENTITY pointer, for example on a capture's members,
// which may be attributes or dimensions.
bool is_QOBXPMI_DATUM(const ENTITY* entity);
bool is_QOBXPMI_DATUMTGT(const ENTITY* entity);
bool is_QOBXPMI_DIMENSION(const ENTITY* entity);
bool is_QOBXPMI_CAPTURE(const ENTITY* entity);
