/*
 * Saves and restores the annotation attributes that hold their own data, and offers the kind tests
 * for the whole attribute family. A restore_data call must read its fields in the order the
 * matching save_data wrote them, because no field names go into the record. The tolerance
 * attribute also points at datums from deep inside its rows. It registers as their referrer when
 * built and again after a restore, reports them through referenced_entities, and blanks its slots
 * in forget_referenced.
 */
#include "ostrel/pmi/pmi_attributes.h"

#include <algorithm>

#include "pmi_record_io.h"

using namespace ostrel::pmi::detail;

namespace {

bool ofKind(const ENTITY* entity, int type, int level) { return entity && entity->identity(level) == type; }

}  // namespace

// ---- notes -----------------------------------------------------------------------------

void ATTRIB_QOBXPMI_TEXT_RECORD::save_data(tesk::record_writer& out) const {
    putDisplay(out, m_data.display);
    putText(out, m_data.text);
}
void ATTRIB_QOBXPMI_TEXT_RECORD::restore_data(tesk::record_reader& in) {
    m_data.display = getDisplay(in);
    m_data.text = getText(in);
}

// ---- geometric tolerance ---------------------------------------------------------------

ATTRIB_QOBXPMI_GEOM_TOL::ATTRIB_QOBXPMI_GEOM_TOL(ENTITY* owner, QOBXPMI_GEOM_TOL_DATA data) : m_data(std::move(data)) {
    // Needs m_data already filled: the walk registers this attribute with the datums found in its
    // own rows.
    refer_to_datums();
    attach_to(owner);
}

void ATTRIB_QOBXPMI_GEOM_TOL::refer_to_datums() {
    for (auto& row : m_data.rows) {
        forEachDatumSlot(row, [&](QOBXPMI_DATUM*& datum) {
            // Runs once per filled slot, so a datum named in two slots is passed twice; empty
            // slots are skipped.
            if (datum) add_referrer(datum, this);
        });
    }
}

int ATTRIB_QOBXPMI_GEOM_TOL::get_geom_tol_row_at(int index, const QOBXPMI_GEOM_TOL_ROW*& row) const {
    if (index < 0 || index >= get_geom_tol_row_count()) return 0;
    // A result of 1 means the index is in range, not that the row is filled: an empty entry gives
    // 1 with row set to null. An index out of range gives 0 and leaves row as it was.
    row = entryOrNull(m_data.rows, index);
    return 1;
}

void ATTRIB_QOBXPMI_GEOM_TOL::save_data(tesk::record_writer& out) const {
    putDisplay(out, m_data.display);
    out.put_i32(m_data.toleranceType);
    out.put_i32(m_data.allAround);
    putNote(out, m_data.note);
    out.put_u32(static_cast<std::uint32_t>(m_data.rows.size()));
    for (const auto& row : m_data.rows) putRow(out, row);
}

void ATTRIB_QOBXPMI_GEOM_TOL::restore_data(tesk::record_reader& in) {
    m_data.display = getDisplay(in);
    m_data.toleranceType = in.get_i32();
    m_data.allAround = in.get_i32();
    m_data.note = getNote(in);
    // The 1 is the least number of bytes an entry can take, since an empty row is just its
    // presence byte.
    m_data.rows.resize(in.get_count(1));
    for (auto& row : m_data.rows) row = getRow(in);
    // Must follow the loop, as the datum pointers exist only once the rows are read. A restored
    // attribute starts from the default constructor, which had no rows to register.
    refer_to_datums();
}

void ATTRIB_QOBXPMI_GEOM_TOL::referenced_entities(std::vector<ENTITY*>& out) const {
    auto rows = m_data.rows;  // the walk hands out mutable slots; a copy keeps this const
    for (auto& row : rows) {
        forEachDatumSlot(row, [&](QOBXPMI_DATUM*& datum) {
            // The search covers all of out, so a datum named by several slots, or already put
            // there by the caller, is listed once.
            if (datum && std::find(out.begin(), out.end(), datum) == out.end()) out.push_back(datum);
        });
    }
}

void ATTRIB_QOBXPMI_GEOM_TOL::forget_referenced(ENTITY* target) {
    for (auto& row : m_data.rows) {
        forEachDatumSlot(row, [&](QOBXPMI_DATUM*& datum) {
            // Only the pointer is cleared. The entry and its modifiers stay, so indexes into the
            // frame keep their meaning.
            if (datum == target) datum = nullptr;
        });
    }
}

// ---- roughness -------------------------------------------------------------------------

const wchar_t* ATTRIB_QOBXPMI_ROUGHNESS::get_wfield_at(int index) const {
    const std::wstring* field = entryOrNull(m_data.fields, index);
    // Null stands for an absent field, while a field with empty text still gives a valid pointer.
    // The pointer refers to this attribute's own string and is good only while that string lives
    // unchanged.
    return field ? field->c_str() : nullptr;
}

void ATTRIB_QOBXPMI_ROUGHNESS::save_data(tesk::record_writer& out) const {
    putDisplay(out, m_data.display);
    out.put_i32(m_data.obtentionType);
    out.put_i32(m_data.applicabilityType);
    out.put_u32(static_cast<std::uint32_t>(m_data.fields.size()));
    for (const auto& field : m_data.fields) putText(out, field);
}

void ATTRIB_QOBXPMI_ROUGHNESS::restore_data(tesk::record_reader& in) {
    m_data.display = getDisplay(in);
    m_data.obtentionType = in.get_i32();
    m_data.applicabilityType = in.get_i32();
    m_data.fields.resize(in.get_count(1));
    for (auto& field : m_data.fields) field = getText(in);
}

// ---- kind tests ------------------------------------------------------------------------

bool is_ATTRIB_QOBXPMI(const ENTITY* e) { return ofKind(e, ATTRIB_QOBXPMI_TYPE, ATTRIB_QOBXPMI_LEVEL); }
bool is_ATTRIB_QOBXPMI_TEXT(const ENTITY* e) { return ofKind(e, ATTRIB_QOBXPMI_TEXT_TYPE, ATTRIB_QOBXPMI_TEXT_LEVEL); }
bool is_ATTRIB_QOBXPMI_FLAGNOTE(const ENTITY* e) {
    return ofKind(e, ATTRIB_QOBXPMI_FLAGNOTE_TYPE, ATTRIB_QOBXPMI_FLAGNOTE_LEVEL);
}
bool is_ATTRIB_QOBXPMI_DATUM(const ENTITY* e) {
    return ofKind(e, ATTRIB_QOBXPMI_DATUM_TYPE, ATTRIB_QOBXPMI_DATUM_LEVEL);
}
bool is_ATTRIB_QOBXPMI_DATUM_TARGET(const ENTITY* e) {
    return ofKind(e, ATTRIB_QOBXPMI_DATUM_TARGET_TYPE, ATTRIB_QOBXPMI_DATUM_TARGET_LEVEL);
}
bool is_ATTRIB_QOBXPMI_GEOM_TOL(const ENTITY* e) {
    return ofKind(e, ATTRIB_QOBXPMI_GEOM_TOL_TYPE, ATTRIB_QOBXPMI_GEOM_TOL_LEVEL);
}
bool is_ATTRIB_QOBXPMI_ROUGHNESS(const ENTITY* e) {
    return ofKind(e, ATTRIB_QOBXPMI_ROUGHNESS_TYPE, ATTRIB_QOBXPMI_ROUGHNESS_LEVEL);
}

// Any program that uses a kind can read files holding them.
[[maybe_unused]] static const bool kKindsRegistered = ostrel::pmi::registerPmiKinds();
