/*
 * Saves and restores datum targets, datums, dimensions and captures, and keeps the links between
 * them. A datum points at its targets and a capture at its members; both call add_referrer for
 * each pointer they take on, list the pointers in referenced_entities and let go of one in
 * forget_referenced. They let go differently: a datum keeps a null entry in place, a capture drops
 * the member from its list. As with the attributes, the read order must mirror the write order.
 */
#include "ostrel/pmi/pmi_entities.h"

#include <algorithm>

#include "ostrel/pmi/pmi_attributes.h"
#include "pmi_record_io.h"

using namespace ostrel::pmi::detail;

namespace {

bool exactlyOrDerived(const ENTITY* entity, int type, int level) { return entity && entity->identity(level) == type; }

bool optionalPoint(const std::optional<QOBposition>& source, QOBposition& point) {
    // On false the caller's point keeps its former value, so the result has to be tested before
    // the point is used.
    if (!source) return false;
    point = *source;
    return true;
}

}  // namespace

// ---- QOBXPMI_DATUMTGT ------------------------------------------------------------------

bool QOBXPMI_DATUMTGT::get_position1(QOBposition& point) const { return optionalPoint(m_data.position1, point); }
bool QOBXPMI_DATUMTGT::get_position2(QOBposition& point) const { return optionalPoint(m_data.position2, point); }

void QOBXPMI_DATUMTGT::save_data(tesk::record_writer& out) const {
    putDisplay(out, m_data.display);
    putText(out, m_data.note);
    out.put_i32(m_data.targetType);
    // Each position has its own presence byte, so a target with only the second one set writes a
    // 0, then a 1 and the coordinates.
    putPoint(out, m_data.position1);
    putPoint(out, m_data.position2);
}

void QOBXPMI_DATUMTGT::restore_data(tesk::record_reader& in) {
    m_data.display = getDisplay(in);
    m_data.note = getText(in);
    m_data.targetType = in.get_i32();
    m_data.position1 = getPoint(in);
    m_data.position2 = getPoint(in);
}

// ---- QOBXPMI_DATUM ---------------------------------------------------------------------

QOBXPMI_DATUM::QOBXPMI_DATUM(QOBXPMI_DATUM_DATA data) : m_data(std::move(data)) {
    // Null targets are allowed and stay in the list as entries, but there is nothing to register
    // with for them.
    for (QOBXPMI_DATUMTGT* target : m_data.targets) {
        if (target) add_referrer(target, this);
    }
}

QOBXPMI_DATUMTGT* QOBXPMI_DATUM::get_datumtgt_at(int index) const {
    // Null is returned both for an index out of range and for an empty entry; comparing the index
    // with get_datumtgt_count tells them apart.
    if (index < 0 || index >= get_datumtgt_count()) return nullptr;
    return m_data.targets[static_cast<std::size_t>(index)];
}

void QOBXPMI_DATUM::save_data(tesk::record_writer& out) const {
    putDisplay(out, m_data.display);
    putText(out, m_data.label);
    // The count includes null entries and they are written as null references, so a target at
    // index 2 is still at index 2 after a restore.
    out.put_u32(static_cast<std::uint32_t>(m_data.targets.size()));
    for (const QOBXPMI_DATUMTGT* target : m_data.targets) out.put_ref(target);
}

void QOBXPMI_DATUM::restore_data(tesk::record_reader& in) {
    m_data.display = getDisplay(in);
    m_data.label = getText(in);
    // These entries are bare references without a presence byte, so the least entry size passed is
    // 4 and not the 1 used for lists of optional parts.
    m_data.targets.resize(in.get_count(4));
    for (QOBXPMI_DATUMTGT*& target : m_data.targets) {
        target = in.get_ref_as<QOBXPMI_DATUMTGT>();
        // The constructor's loop cannot do this for a restored datum, which is default-constructed
        // and gets its targets only here.
        if (target) add_referrer(target, this);
    }
}

void QOBXPMI_DATUM::referenced_entities(std::vector<ENTITY*>& out) const {
    for (QOBXPMI_DATUMTGT* target : m_data.targets) {
        // There is no check for repeats, unlike in the tolerance attribute: a target listed twice
        // is reported twice.
        if (target) out.push_back(target);
    }
}

// A lost target leaves a null entry, so the datum's indexes keep their meaning.
void QOBXPMI_DATUM::forget_referenced(ENTITY* target) {
    // Replaces each matching entry, so no stale pointer is left when the same target is listed
    // more than once.
    std::replace(m_data.targets.begin(), m_data.targets.end(), static_cast<QOBXPMI_DATUMTGT*>(target),
                 static_cast<QOBXPMI_DATUMTGT*>(nullptr));
}

// ---- QOBXPMI_DIMENSION -----------------------------------------------------------------

bool QOBXPMI_DIMENSION::GetFakeDimensionNumericValue(double& value) const {
    if (!m_data.fakeNumericValue) return false;
    value = *m_data.fakeNumericValue;
    return true;
}

int QOBXPMI_DIMENSION::get_dimension_line_extremities(QOBposition& start, QOBposition& end) const {
    // Both ends are stored together or not at all, so a result of 0 leaves start and end
    // untouched.
    if (!m_data.lineExtremities) return 0;
    start = m_data.lineExtremities->first;
    end = m_data.lineExtremities->second;
    return 1;
}

void QOBXPMI_DIMENSION::save_data(tesk::record_writer& out) const {
    putDisplay(out, m_data.display);
    out.put_i32(m_data.type);
    out.put_i32(m_data.subtype);
    out.put_f64(m_data.value);
    out.put_i32(m_data.valuePrecision);
    out.put_f64(m_data.toleranceUpper);
    out.put_f64(m_data.toleranceLower);
    out.put_i32(m_data.tolerancePrecision);
    putText(out, m_data.alphanumericUpper);
    putText(out, m_data.alphanumericLower);
    putNote(out, m_data.note);
    putReal(out, m_data.fakeNumericValue);
    putText(out, m_data.fakeAlphanumericValue);
    putText(out, m_data.holeCallout);
    // The pair is written by hand but in the layout of the other optional parts: a 0 alone, or a 1
    // followed by start and end. getPresence reads the flag back.
    out.put_u8(m_data.lineExtremities ? 1 : 0);
    if (m_data.lineExtremities) {
        out.put_position(m_data.lineExtremities->first);
        out.put_position(m_data.lineExtremities->second);
    }
}

void QOBXPMI_DIMENSION::restore_data(tesk::record_reader& in) {
    m_data.display = getDisplay(in);
    m_data.type = in.get_i32();
    m_data.subtype = in.get_i32();
    m_data.value = in.get_f64();
    m_data.valuePrecision = in.get_i32();
    m_data.toleranceUpper = in.get_f64();
    m_data.toleranceLower = in.get_f64();
    m_data.tolerancePrecision = in.get_i32();
    m_data.alphanumericUpper = getText(in);
    m_data.alphanumericLower = getText(in);
    m_data.note = getNote(in);
    m_data.fakeNumericValue = getReal(in);
    m_data.fakeAlphanumericValue = getText(in);
    m_data.holeCallout = getText(in);
    if (getPresence(in)) {
        // The start is read into a local first because C++ does not fix the order in which call
        // arguments are evaluated. With both reads inside emplace, a line saved as (0,0,0) to
        // (12.5,0,0) could come back with its ends swapped.
        const QOBposition start = in.get_position();
        m_data.lineExtremities.emplace(start, in.get_position());
    }
}

// ---- QOBXPMI_CAPTURE -------------------------------------------------------------------

void QOBXPMI_CAPTURE::add_member(ENTITY* member) {
    // Null, the capture itself and a member already listed are ignored silently. The list
    // therefore holds distinct non-null entities, and add_referrer runs once for each member
    // added.
    if (!member || member == this || m_members.lookup(member) >= 0) return;
    m_members.add(member);
    add_referrer(member, this);
}

void QOBXPMI_CAPTURE::save_data(tesk::record_writer& out) const {
    putCamera(out, m_data.camera);
    out.put_u32(static_cast<std::uint32_t>(m_members.count()));
    for (ENTITY* member : m_members) out.put_ref(member);
}

void QOBXPMI_CAPTURE::restore_data(tesk::record_reader& in) {
    m_data.camera = getCamera(in);
    for (std::uint32_t n = in.get_count(4); n > 0; --n) {
        ENTITY* member = in.get_ref();
        // Entries that add_member would quietly skip are reported as corrupt instead, since a list
        // built through add_member cannot contain them. The test has to come first, or the capture
        // would restore with fewer members than the file counted.
        if (!member || member == this || m_members.lookup(member) >= 0) in.corrupt("bad capture member");
        add_member(member);
    }
}

void QOBXPMI_CAPTURE::referenced_entities(std::vector<ENTITY*>& out) const {
    // No filtering is needed, because add_member keeps nulls and repeats out.
    out.insert(out.end(), m_members.begin(), m_members.end());
}

// The entry goes away entirely, so the member count falls: a capture whose only member is lost
// reports 0.
void QOBXPMI_CAPTURE::forget_referenced(ENTITY* target) { m_members.remove(target); }

bool is_QOBXPMI_DATUM(const ENTITY* e) { return exactlyOrDerived(e, QOBXPMI_DATUM_TYPE, QOBXPMI_DATUM_LEVEL); }
bool is_QOBXPMI_DATUMTGT(const ENTITY* e) { return exactlyOrDerived(e, QOBXPMI_DATUMTGT_TYPE, QOBXPMI_DATUMTGT_LEVEL); }
bool is_QOBXPMI_DIMENSION(const ENTITY* e) {
    return exactlyOrDerived(e, QOBXPMI_DIMENSION_TYPE, QOBXPMI_DIMENSION_LEVEL);
}
bool is_QOBXPMI_CAPTURE(const ENTITY* e) { return exactlyOrDerived(e, QOBXPMI_CAPTURE_TYPE, QOBXPMI_CAPTURE_LEVEL); }

// Any program that uses a kind can read files holding them.
[[maybe_unused]] static const bool kKindsRegistered = ostrel::pmi::registerPmiKinds();
