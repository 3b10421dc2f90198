/*
 * Turns the plain value structures of annotations into record fields and back. putOptional and
 * getOptional frame an optional part with its presence byte, and the larger pairs nest them: a row
 * holds modifiers and a datum frame, the frame holds references, and these hold modified datums.
 * Lists start with a count and keep their empty entries, so indexes survive a round trip. No field
 * tags are written, so a change to any put function needs the same change, at the same place, in
 * its get function.
 */
#include "pmi_record_io.h"

#include "ostrel/pmi/pmi_entities.h"

namespace ostrel::pmi::detail {
namespace {

// Each list entry takes at least its presence byte.
constexpr std::size_t kEntrySize = 1;

// An empty value costs one 0 byte. A filled one is a 1 followed by whatever put writes, and put is
// not called for an empty value.
template <class T, class Put>
void putOptional(tesk::record_writer& out, const std::optional<T>& value, Put put) {
    out.put_u8(value ? 1 : 0);
    if (value) put(*value);
}

// T cannot be deduced from the arguments, so callers name it. The get callback runs only after a
// flag of 1; running it after a 0 would consume bytes that belong to the next field.
template <class T, class Get>
std::optional<T> getOptional(tesk::record_reader& in, Get get) {
    if (!getPresence(in)) return std::nullopt;
    return get();
}

// The magnitude is optional inside an optional entry, so two flags can occur per modifier. For the
// list {2, 0.5}, empty, {3, no magnitude} the fields are: count 3; 1, 2, 1, 0.5; 0; 1, 3, 0.
void putModifiers(tesk::record_writer& out, const QOBXPMI_ZONE_MODIFIERS& modifiers) {
    out.put_u32(static_cast<std::uint32_t>(modifiers.size()));
    for (const auto& modifier : modifiers) {
        putOptional(out, modifier, [&](const QOBXPMI_ZONE_MODIFIER& m) {
            out.put_i32(m.type);
            putReal(out, m.magnitude);
        });
    }
}

QOBXPMI_ZONE_MODIFIERS getModifiers(tesk::record_reader& in) {
    QOBXPMI_ZONE_MODIFIERS modifiers(in.get_count(kEntrySize));
    for (auto& modifier : modifiers) {
        modifier = getOptional<QOBXPMI_ZONE_MODIFIER>(in, [&] {
            QOBXPMI_ZONE_MODIFIER m;
            m.type = in.get_i32();
            m.magnitude = getReal(in);
            return m;
        });
    }
    return modifiers;
}

// Each level writes its own count, and each entry its own presence byte, so a frame with an empty
// second reference keeps that gap on restore.
void putDrf(tesk::record_writer& out, const QOBXPMI_DRF& drf) {
    out.put_u32(static_cast<std::uint32_t>(drf.refs.size()));
    for (const auto& ref : drf.refs) {
        putOptional(out, ref, [&](const QOBXPMI_DATUM_REF& r) {
            out.put_u32(static_cast<std::uint32_t>(r.modifiedDatums.size()));
            for (const auto& modified : r.modifiedDatums) {
                putOptional(out, modified, [&](const QOBXPMI_MODIFIED_DATUM& m) {
                    // The datum goes out as a reference and not as a copy, so rows naming the same
                    // datum share one entity after a restore. It can be null in a filled entry:
                    // forget_referenced clears the pointer but leaves the modifiers.
                    out.put_ref(m.datum);
                    putModifiers(out, m.modifiers);
                });
            }
        });
    }
}

QOBXPMI_DRF getDrf(tesk::record_reader& in) {
    QOBXPMI_DRF drf;
    drf.refs.resize(in.get_count(kEntrySize));
    for (auto& ref : drf.refs) {
        ref = getOptional<QOBXPMI_DATUM_REF>(in, [&] {
            QOBXPMI_DATUM_REF r;
            r.modifiedDatums.resize(in.get_count(kEntrySize));
            for (auto& modified : r.modifiedDatums) {
                modified = getOptional<QOBXPMI_MODIFIED_DATUM>(in, [&] {
                    QOBXPMI_MODIFIED_DATUM m;
                    // Only the pointer is set here. The attribute that owns the row registers
                    // itself with the datum later, in refer_to_datums, once its rows are complete.
                    m.datum = in.get_ref_as<QOBXPMI_DATUM>();
                    m.modifiers = getModifiers(in);
                    return m;
                });
            }
            return r;
        });
    }
    return drf;
}

}  // namespace

bool getPresence(tesk::record_reader& in) {
    const std::uint8_t flag = in.get_u8();
    // Not treating other values as true catches a reader that is out of step with the writer: a
    // byte of 2 stops here instead of being taken for a filled value.
    if (flag > 1) in.corrupt("presence flag neither 0 nor 1");
    return flag == 1;
}

// An absent text and an empty one stay distinct: the first is a lone 0, the second a 1 followed by
// a string of no characters.
void putText(tesk::record_writer& out, const std::optional<std::wstring>& text) {
    putOptional(out, text, [&](const std::wstring& t) { out.put_wstring(t); });
}
std::optional<std::wstring> getText(tesk::record_reader& in) {
    return getOptional<std::wstring>(in, [&] { return in.get_wstring(); });
}
void putPoint(tesk::record_writer& out, const std::optional<QOBposition>& point) {
    putOptional(out, point, [&](const QOBposition& p) { out.put_position(p); });
}
std::optional<QOBposition> getPoint(tesk::record_reader& in) {
    return getOptional<QOBposition>(in, [&] { return in.get_position(); });
}
void putReal(tesk::record_writer& out, const std::optional<double>& value) {
    putOptional(out, value, [&](double v) { out.put_f64(v); });
}
std::optional<double> getReal(tesk::record_reader& in) {
    return getOptional<double>(in, [&] { return in.get_f64(); });
}

void putDisplay(tesk::record_writer& out, const std::optional<QOBXPMI_DISPLAY_PROPERTIES>& display) {
    putOptional(out, display, [&](const QOBXPMI_DISPLAY_PROPERTIES& d) {
        out.put_position(d.point);
        out.put_vector(d.normal);
        out.put_vector(d.primaryDirection);
        // Empty leaders are counted too. Two leaders with the second one empty give count 2, then
        // 1, head, tail, then 0.
        out.put_u32(static_cast<std::uint32_t>(d.leaders.size()));
        for (const auto& leader : d.leaders) {
            putOptional(out, leader, [&](const QOBXPMI_LEADER_GEN& l) {
                out.put_position(l.head);
                out.put_position(l.tail);
            });
        }
    });
}

std::optional<QOBXPMI_DISPLAY_PROPERTIES> getDisplay(tesk::record_reader& in) {
    return getOptional<QOBXPMI_DISPLAY_PROPERTIES>(in, [&] {
        QOBXPMI_DISPLAY_PROPERTIES d;
        d.point = in.get_position();
        d.normal = in.get_vector();
        d.primaryDirection = in.get_vector();
        d.leaders.resize(in.get_count(kEntrySize));
        for (auto& leader : d.leaders) {
            leader = getOptional<QOBXPMI_LEADER_GEN>(in, [&] {
                QOBXPMI_LEADER_GEN l;
                l.head = in.get_position();
                l.tail = in.get_position();
                return l;
            });
        }
        return d;
    });
}

void putNote(tesk::record_writer& out, const std::optional<QOBXPMI_NOTE>& note) {
    putOptional(out, note, [&](const QOBXPMI_NOTE& n) {
        // The order in this list is the file format, and getNote walks the same one. A note with
        // only upper, lower, prefix and below set writes the flags 1, 1, 0, 0, 1, 0, 1, each 1
        // followed by its text.
        for (const auto* text : {&n.upper, &n.lower, &n.before, &n.after, &n.prefix, &n.suffix, &n.below}) {
            putText(out, *text);
        }
    });
}

std::optional<QOBXPMI_NOTE> getNote(tesk::record_reader& in) {
    return getOptional<QOBXPMI_NOTE>(in, [&] {
        QOBXPMI_NOTE n;
        // Pointers are walked so that each text can be assigned straight into the note. Reordering
        // this list alone would put texts into the wrong fields without any read failing.
        for (auto* text : {&n.upper, &n.lower, &n.before, &n.after, &n.prefix, &n.suffix, &n.below}) {
            *text = getText(in);
        }
        return n;
    });
}

void putRow(tesk::record_writer& out, const std::optional<QOBXPMI_GEOM_TOL_ROW>& row) {
    putOptional(out, row, [&](const QOBXPMI_GEOM_TOL_ROW& r) {
        out.put_i32(r.modDiaType);
        out.put_f64(r.toleranceMagnitude);
        out.put_f64(r.refinementTolerance);
        out.put_f64(r.rateUnit1);
        out.put_f64(r.rateUnit2);
        putModifiers(out, r.zoneModifiers);
        // The frame has a presence byte of its own, so a row without a frame (0) differs from one
        // whose frame has no references (1, then count 0).
        putOptional(out, r.drf, [&](const QOBXPMI_DRF& drf) { putDrf(out, drf); });
    });
}

std::optional<QOBXPMI_GEOM_TOL_ROW> getRow(tesk::record_reader& in) {
    return getOptional<QOBXPMI_GEOM_TOL_ROW>(in, [&] {
        QOBXPMI_GEOM_TOL_ROW r;
        r.modDiaType = in.get_i32();
        r.toleranceMagnitude = in.get_f64();
        r.refinementTolerance = in.get_f64();
        r.rateUnit1 = in.get_f64();
        r.rateUnit2 = in.get_f64();
        r.zoneModifiers = getModifiers(in);
        r.drf = getOptional<QOBXPMI_DRF>(in, [&] { return getDrf(in); });
        return r;
    });
}

void putCamera(tesk::record_writer& out, const std::optional<QOBXPMI_CAMERA>& camera) {
    putOptional(out, camera, [&](const QOBXPMI_CAMERA& c) {
        putText(out, c.name);
        out.put_i32(c.type);
        out.put_position(c.origin);
        out.put_position(c.target);
        out.put_vector(c.up);
        // View angle and zoom each carry a flag, so a camera can have one without the other.
        putReal(out, c.viewAngle);
        putReal(out, c.zoom);
    });
}

std::optional<QOBXPMI_CAMERA> getCamera(tesk::record_reader& in) {
    return getOptional<QOBXPMI_CAMERA>(in, [&] {
        QOBXPMI_CAMERA c;
        c.name = getText(in);
        c.type = in.get_i32();
        c.origin = in.get_position();
        c.target = in.get_position();
        c.up = in.get_vector();
        c.viewAngle = getReal(in);
        c.zoom = getReal(in);
        return c;
    });
}

}  // namespace ostrel::pmi::detail
