// Where each annotation goes: on the kernel entity its one linked element names (the body,
// or a face, edge or vertex of it); on a group listing them when it names several; on a
// collection of the part's bodies when it names none the kernel has. The display point lies
// in the view's plane frame, so that the plane's 2D coordinates give back the model's
// position and depth.
#include "pmi_kernel_objects.h"

#include "ostrel/model/model.h"
#include "ostrel/pmi/pmi_attributes.h"
#include "ostrel/pmi/pmi_entities.h"

#include <tesk/attributes.h>
#include <tesk/topology.h>

#include <utf8.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

namespace ostrel::connect::detail {
namespace {

using namespace ostrel::model;

// Gives one wide character per code point. The conversion is the checked one, which throws on
// malformed UTF-8.
std::wstring wide(const std::string& utf8) {
    std::wstring text;
    utf8::utf8to32(utf8.begin(), utf8.end(), std::back_inserter(text));
    return text;
}

// Keeps the difference between an absent text, which stays absent, and an empty one, which becomes
// an empty wide text.
std::optional<std::wstring> wideOrNone(const std::optional<std::string>& utf8) {
    if (!utf8) return std::nullopt;
    return wide(*utf8);
}

// A name or id as the model gives it: none when empty; narrow (one byte a character, Latin-1)
// when every character fits a byte; wide otherwise.
void addNamedText(ENTITY* entity, const char* attribute, const std::string& utf8) {
    if (utf8.empty()) return;
    const std::wstring text = wide(utf8);
    std::string narrow;
    // The first character above 0xFF decides for the whole text: "é" (U+00E9) is stored as the
    // single byte E9, while a text with "Ω" (U+03A9) anywhere in it is written wide from the
    // start.
    for (wchar_t c : text) {
        if (static_cast<std::uint32_t>(c) > 0xFF) {
            api_add_generic_named_attribute(entity, attribute, text.c_str());
            return;
        }
        narrow.push_back(static_cast<char>(static_cast<unsigned char>(c)));
    }
    api_add_generic_named_attribute(entity, attribute, narrow.c_str());
}

void nameAndId(ENTITY* entity, const PmiObject& object) {
    addNamedText(entity, "ATTRIB_XTESK_NAME", object.name);
    addNamedText(entity, "ATTRIB_XTESK_ID", object.id);
}

// The view's plane frame, as a reader of the kernel's display properties computes it.
struct PlaneFrame {
    // The normal and direction are the raw vectors handed to the kernel, of any length. The u, v
    // and n below are the unit axes that points are computed with.
    QOBvector normal{0, 0, 1};
    QOBvector direction{1, 0, 0};
    QOBvector u{1, 0, 0}, v{0, 1, 0}, n{0, 0, 1};

    explicit PlaneFrame(const std::optional<ViewAxis>& axis) {
        if (!axis) return;
        const QOBvector au(axis->u[0], axis->u[1], axis->u[2]);
        const QOBvector av(axis->v[0], axis->v[1], axis->v[2]);
        // The product of two vectors is the cross product. For u = (2,0,0) and v = (0,3,0) the
        // normal is (0,0,6), so n is (0,0,1), the second axis n x u is (0,1,0), and the first axis
        // v x n is (1,0,0).
        normal = au * av;
        direction = au;
        // With a zero or parallel pair of axes there is no normal to scale to unit length. The
        // unit axes then stay at the world axes, while normal and direction keep the values just
        // computed. Written as a negated comparison, the test also catches a length that is not a
        // number.
        if (!(normal.len() > 0) || !(direction.len() > 0)) return;
        const QOBvector nn = normalise(normal);
        const QOBvector cross = nn * normalise(direction);
        if (!(cross.len() > QOBresabs)) return;
        n = nn;
        // The second axis is derived again instead of taken from the view, so the frame is square
        // even if the view's axes are not: u = (1,0,0) with v = (1,1,0) still gives (0,1,0).
        v = normalise(cross);
        u = normalise(v * n);
    }
    // No view origin is added: the result is measured from the model's origin. In a view with u =
    // (0,1,0) and v = (0,0,1), n is (1,0,0), and x 2, y 3, depth 5 give the point (5,2,3).
    QOBposition at(double x, double y, double depth) const {
        const QOBvector p = x * u + y * v + depth * n;
        return QOBposition(p.x(), p.y(), p.z());
    }
};

QOBXPMI_DISPLAY_PROPERTIES displayOf(const PmiAnnotation& annotation, const PlaneFrame& frame) {
    QOBXPMI_DISPLAY_PROPERTIES display;
    // The annotation must have a positioning, as it is dereferenced unchecked; displayIfPlaced
    // sees to that.
    const PmiPositioning& at = *annotation.positioning;
    display.point = frame.at(at.position[0], at.position[1], at.zDepth);
    display.normal = frame.normal;
    display.primaryDirection = frame.direction;
    for (const PmiLeader& leader : annotation.leaders) {
        if (leader.points.empty()) {
            // A leader without points keeps its place as an empty entry, so the kernel's leaders
            // stay in step with the model's.
            display.leaders.emplace_back(std::nullopt);
            continue;
        }
        // Only the ends of a leader are handed on; points between them are dropped. A leader of
        // one point has its head and tail in the same place. Leader points have no depth of their
        // own and take the annotation's.
        const Vec2f& head = leader.points.front();
        const Vec2f& tail = leader.points.back();
        display.leaders.push_back(
            QOBXPMI_LEADER_GEN{frame.at(head[0], head[1], at.zDepth), frame.at(tail[0], tail[1], at.zDepth)});
    }
    return display;
}

// An annotation without a positioning is still converted, but without display properties.
std::optional<QOBXPMI_DISPLAY_PROPERTIES> displayIfPlaced(const PmiAnnotation& annotation, const PlaneFrame& frame) {
    if (!annotation.positioning) return std::nullopt;
    return displayOf(annotation, frame);
}

QOBXPMI_NOTE noteOf(const PmiText& text) {
    QOBXPMI_NOTE note;
    note.upper = wideOrNone(text.upper);
    note.lower = wideOrNone(text.lower);
    note.before = wideOrNone(text.before);
    note.after = wideOrNone(text.after);
    note.prefix = wideOrNone(text.prefix);
    note.suffix = wideOrNone(text.suffix);
    note.below = wideOrNone(text.below);
    return note;
}

QOBXPMI_ZONE_MODIFIERS modifiersOf(const std::vector<PmiZoneModifier>& modifiers) {
    QOBXPMI_ZONE_MODIFIERS out;
    for (const PmiZoneModifier& m : modifiers) out.push_back(QOBXPMI_ZONE_MODIFIER{m.type, m.magnitude});
    return out;
}

// Converts the annotations of one part and lives for one call. The add methods share the map from
// ids to made objects: each enters what it made, and later ones look there for what they name.
class PartPmi {
public:
    PartPmi(const std::vector<ENTITY*>& bodies, std::vector<ENTITY*>& out) : m_bodies(bodies), m_out(out) {}

    // Each pass covers all views of all sets before the next one starts, so a tolerance in the
    // first set can name a datum that is defined in the last.
    void add(const PmiData& pmi) {
        // Targets and datums first, so that datums, frames and captures find what they name.
        forEachView(pmi, [&](const PmiView& view, const PlaneFrame& frame) {
            for (const auto& target : view.datumTargets) addDatumTarget(target, frame);
        });
        forEachView(pmi, [&](const PmiView& view, const PlaneFrame& frame) {
            for (const auto& datum : view.datums) addDatum(datum, frame);
        });
        forEachView(pmi, [&](const PmiView& view, const PlaneFrame& frame) {
            for (const auto& note : view.notes) addNote(note, frame);
            for (const auto& gdt : view.gdts) addGdt(gdt, frame);
            for (const auto& roughness : view.roughnesses) addRoughness(roughness, frame);
            for (const auto& dimension : view.dimensions) addDimension(dimension, frame);
        });
        // Captures come last because they list annotations of any kind, from any view or set.
        for (const PmiAnnotationSet& set : pmi.sets) {
            for (const PmiCapture& capture : set.captures) addCapture(capture);
        }
    }

private:
    template <class Visit>
    static void forEachView(const PmiData& pmi, Visit visit) {
        for (const PmiAnnotationSet& set : pmi.sets) {
            // The frame is a temporary that lasts for the visit; the visitors compute points from
            // it and must not keep a reference to it.
            for (const PmiView& view : set.views) visit(view, PlaneFrame(view.axis));
        }
    }

    // Follows a reference to the kernel entity it means, or gives null when it is of another type,
    // has no body, or has an index out of range. The body index counts model bodies, which is why
    // the list passed in has to keep one slot for each of them.
    ENTITY* kernelEntityOf(const EntityRef& ref) const {
        if (ref.type != KernelEntity || !ref.body || *ref.body >= m_bodies.size()) return nullptr;
        // A slot can be null, for a model body that restored to no kernel body. The cast passes
        // null through, and the next line gives up.
        auto* body = dynamic_cast<BODY*>(m_bodies[*ref.body]);
        if (!body) return nullptr;
        const auto pick = [&](const auto& list) -> ENTITY* {
            // Indices start at 0 and follow the kernel's own list order: for a body with six
            // faces, 5 picks the last and 6 gives null.
            return ref.element && *ref.element < list.size() ? list[*ref.element] : nullptr;
        };
        switch (ref.kernelKind) {
            case BodyKernel: return body;
            case FaceKernel: return pick(body->faces());
            case EdgeKernel: return pick(body->edges());
            case VertexKernel: return pick(body->vertices());
            default: return nullptr;
        }
    }

    // Counts distinct entities that were found, not links. An annotation linked twice to one face
    // and once to an element that cannot be found still sits directly on that face.
    ENTITY* carrierOf(const PmiAnnotation& annotation) {
        std::vector<ENTITY*> named;
        for (const EntityRef& ref : annotation.linkedElements) {
            ENTITY* entity = kernelEntityOf(ref);
            if (entity && std::find(named.begin(), named.end(), entity) == named.end()) named.push_back(entity);
        }
        if (named.size() == 1) return named.front();
        if (named.empty()) {
            // Made when the first annotation needs it and shared by the later ones, so a part
            // whose annotations all find their elements gets no such collection.
            if (!m_partCollection) {
                m_partCollection = new QOBCOLLECTION();
                for (ENTITY* body : m_bodies) {
                    if (body) m_partCollection->add_member(body);
                }
                m_out.push_back(m_partCollection);
            }
            return m_partCollection;
        }
        // A new group is made for each annotation, even when another one already names the same
        // entities.
        auto* group = new QOBGROUP();
        for (ENTITY* entity : named) group->add_member(entity);
        m_out.push_back(group);
        return group;
    }

    // Emplace does not overwrite, so of several objects with the same id the first one made is the
    // one found later. Objects without an id are not entered and cannot be named by others.
    void remember(const PmiObject& object, ENTITY* carrierOfId) {
        if (!object.id.empty()) m_byId.emplace(object.id, carrierOfId);
    }

    void addNote(const PmiNote& note, const PlaneFrame& frame) {
        QOBXPMI_TEXT_DATA data{displayIfPlaced(note, frame), std::nullopt};
        // The text runs are joined with nothing between them: "M8" and " x 1" give "M8 x 1". A
        // note without runs leaves the text absent, which is not the same as an empty text.
        if (!note.texts.empty()) {
            std::string joined;
            for (const PmiNoteText& run : note.texts) joined += run.text;
            data.text = wide(joined);
        }
        ENTITY* carrier = carrierOf(note);
        // Both kinds of note take the same data. The attribute is attached to its carrier by the
        // constructor, so it is not put into the output list.
        ATTRIB* attribute = note.flagNote ? static_cast<ATTRIB*>(new ATTRIB_QOBXPMI_FLAGNOTE(carrier, data))
                                          : static_cast<ATTRIB*>(new ATTRIB_QOBXPMI_TEXT(carrier, data));
        nameAndId(attribute, note);
        remember(note, attribute);
    }

    void addDatumTarget(const PmiDatumTarget& target, const PlaneFrame& frame) {
        QOBXPMI_DATUMTGT_DATA data;
        data.display = displayIfPlaced(target, frame);
        data.note = wide(target.label);
        data.targetType = target.targetType;
        data.position1 = QOBposition(target.zonePoint1[0], target.zonePoint1[1], target.zonePoint1[2]);
        data.position2 = QOBposition(target.zonePoint2[0], target.zonePoint2[1], target.zonePoint2[2]);
        // Two things are made: the object that holds the data, and an attribute that ties it to
        // its carrier. The object is the one remembered, because a datum looks for a target object
        // under the id and not for the attribute.
        auto* object = new QOBXPMI_DATUMTGT(data);
        nameAndId(object, target);
        new ATTRIB_QOBXPMI_DATUM_TARGET(carrierOf(target), object);
        remember(target, object);
    }

    void addDatum(const PmiDatum& datum, const PlaneFrame& frame) {
        QOBXPMI_DATUM_DATA data;
        data.display = displayIfPlaced(datum, frame);
        data.label = wide(datum.label);
        for (const std::string& id : datum.datumTargetIds) {
            const auto found = m_byId.find(id);
            // An id that is unknown, or belongs to something other than a datum target, becomes a
            // null entry, so the targets keep the number and order the model gives.
            data.targets.push_back(found == m_byId.end() ? nullptr : dynamic_cast<QOBXPMI_DATUMTGT*>(found->second));
        }
        auto* object = new QOBXPMI_DATUM(data);
        nameAndId(object, datum);
        new ATTRIB_QOBXPMI_DATUM(carrierOf(datum), object);
        remember(datum, object);
        // The label is a second way for tolerances to find the datum; the first datum with a given
        // label is kept.
        if (!datum.label.empty()) m_datumByLabel.emplace(datum.label, object);
    }

    // Copies the tolerance row by row. A row holds a reference frame, the frame its datum
    // references, and each of those one or more modified datums. The order is kept at every level.
    void addGdt(const PmiGdt& gdt, const PlaneFrame& frame) {
        QOBXPMI_GEOM_TOL_DATA data;
        data.display = displayIfPlaced(gdt, frame);
        data.toleranceType = gdt.toleranceType;
        data.allAround = gdt.allAround ? 1 : 0;
        data.note = noteOf(gdt.note);
        for (const PmiGdtRow& row : gdt.rows) {
            QOBXPMI_GEOM_TOL_ROW kernelRow;
            kernelRow.modDiaType = row.modDiaType;
            kernelRow.toleranceMagnitude = row.toleranceMagnitude;
            kernelRow.refinementTolerance = row.refinementTolerance;
            kernelRow.rateUnit1 = row.rateUnit1;
            kernelRow.rateUnit2 = row.rateUnit2;
            kernelRow.zoneModifiers = modifiersOf(row.zoneModifiers);
            QOBXPMI_DRF drf;
            for (const PmiDatumRef& ref : row.refFrame.datumRefs) {
                QOBXPMI_DATUM_REF kernelRef;
                for (const PmiModifiedDatum& modified : ref.modifiedDatums) {
                    // A datum that cannot be found leaves a null pointer in the entry, and its
                    // zone modifiers are kept.
                    kernelRef.modifiedDatums.push_back(
                        QOBXPMI_MODIFIED_DATUM{datumNamed(modified.datumId), modifiersOf(modified.zoneModifiers)});
                }
                drf.refs.emplace_back(std::move(kernelRef));
            }
            // A row without datum references still gets a reference frame, an empty one.
            kernelRow.drf = std::move(drf);
            data.rows.emplace_back(std::move(kernelRow));
        }
        auto* attribute = new ATTRIB_QOBXPMI_GEOM_TOL(carrierOf(gdt), data);
        nameAndId(attribute, gdt);
        remember(gdt, attribute);
    }

    // A modified datum names its datum by id, or else by label.
    QOBXPMI_DATUM* datumNamed(const std::string& name) const {
        // An id that belongs to another kind of object does not end the search. If "A" is the id
        // of a note and also the label of a datum, the cast fails and the label lookup finds the
        // datum.
        if (const auto found = m_byId.find(name); found != m_byId.end()) {
            if (auto* datum = dynamic_cast<QOBXPMI_DATUM*>(found->second)) return datum;
        }
        const auto byLabel = m_datumByLabel.find(name);
        return byLabel == m_datumByLabel.end() ? nullptr : byLabel->second;
    }

    void addRoughness(const PmiRoughness& roughness, const PlaneFrame& frame) {
        QOBXPMI_ROUGHNESS_DATA data;
        data.display = displayIfPlaced(roughness, frame);
        data.obtentionType = roughness.obtention;
        data.applicabilityType = roughness.applicability;
        // Empty fields are copied too, because what a field means can depend on its place in the
        // list.
        for (const std::string& field : roughness.fields) data.fields.emplace_back(wide(field));
        auto* attribute = new ATTRIB_QOBXPMI_ROUGHNESS(carrierOf(roughness), data);
        nameAndId(attribute, roughness);
        remember(roughness, attribute);
    }

    void addDimension(const PmiDimension& dimension, const PlaneFrame& frame) {
        QOBXPMI_DIMENSION_DATA data;
        data.display = displayIfPlaced(dimension, frame);
        data.type = dimension.mainType;
        data.subtype = dimension.subType;
        data.value = dimension.value;
        data.valuePrecision = dimension.valuePrecision;
        // The upper and lower tolerance are set together or not at all.
        if (dimension.numericalTolerances) {
            data.toleranceUpper = dimension.numericalTolerances->upper;
            data.toleranceLower = dimension.numericalTolerances->lower;
        }
        data.tolerancePrecision = dimension.tolerancePrecision;
        if (dimension.alphanumericalTolerances) {
            data.alphanumericUpper = wide(dimension.alphanumericalTolerances->upper);
            data.alphanumericLower = wide(dimension.alphanumericalTolerances->lower);
        }
        data.note = noteOf(dimension.note);
        data.fakeNumericValue = dimension.fakeNumericalValue;
        data.fakeAlphanumericValue = wideOrNone(dimension.fakeAlphanumericalValue);
        data.holeCallout = wideOrNone(dimension.holeCalloutValue);
        // Without display properties a reader takes the line's x and y: the axes frame.
        const PlaneFrame axes(std::nullopt);
        // A dimension without a positioning uses the world axes and depth 0, so a line from (1,2)
        // to (4,2) becomes (1,2,0) to (4,2,0). With a positioning, the line lies in the view's
        // frame at the annotation's depth, like the display point.
        const PlaneFrame& lineFrame = dimension.positioning ? frame : axes;
        const float depth = dimension.positioning ? dimension.positioning->zDepth : 0.0f;
        const auto& line = dimension.dimensionLine;
        data.lineExtremities.emplace(lineFrame.at(line.start[0], line.start[1], depth),
                                     lineFrame.at(line.end[0], line.end[1], depth));
        auto* entity = new QOBXPMI_DIMENSION(data);
        nameAndId(entity, dimension);
        m_out.push_back(entity);
        remember(dimension, entity);
    }

    void addCapture(const PmiCapture& capture) {
        QOBXPMI_CAMERA camera;
        const PmiCamera& source = capture.camera;
        camera.name = wide(source.name);
        camera.type = source.type;
        camera.origin = QOBposition(source.eye[0], source.eye[1], source.eye[2]);
        camera.target = QOBposition(source.target[0], source.target[1], source.target[2]);
        camera.up = QOBvector(source.up[0], source.up[1], source.up[2]);
        // The view angle and the zoom are both copied whatever the camera's type is.
        camera.viewAngle = source.perspectiveViewAngle;
        camera.zoom = source.orthographicZoomFactor;
        auto* entity = new QOBXPMI_CAPTURE(QOBXPMI_CAPTURE_DATA{camera});
        for (const std::string& id : capture.annotationIds) {
            const auto found = m_byId.find(id);
            // An unknown id is left out, unlike the null entries a datum keeps for its targets:
            // the capture is a plain set of members and has no places to preserve.
            if (found != m_byId.end()) entity->add_member(found->second);
        }
        nameAndId(entity, capture);
        m_out.push_back(entity);
    }

    // One slot per model body, possibly null, so every use has to check first. Both lists belong
    // to the caller and must outlive this object.
    const std::vector<ENTITY*>& m_bodies;
    std::vector<ENTITY*>& m_out;
    QOBCOLLECTION* m_partCollection = nullptr;
    std::map<std::string, ENTITY*> m_byId;  // the first object of each id
    std::map<std::string, QOBXPMI_DATUM*> m_datumByLabel;
};

}  // namespace

// The bodies are expected in the model's order, one slot each, since links name them by index.
// What the annotations need beyond attributes on existing entities is appended to the output list.
void addPmiEntities(const PmiData& pmi, const std::vector<ENTITY*>& bodies, std::vector<ENTITY*>& out) {
    PartPmi(bodies, out).add(pmi);
}

}  // namespace ostrel::connect::detail
