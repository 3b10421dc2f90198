/*
 * Value structs form a tree that owns its contents: PmiData holds sets, sets hold views and
 * captures, and views hold annotations in one vector per kind. Captures and datums point to
 * annotations by id strings, so copying the tree or growing a vector leaves those links usable,
 * and following one means searching for the id. The members templates hand the fields to a
 * visitor, and derived structs call their base's members first, so shared fields come ahead of
 * their own. Enum numbers are stored as plain integers and are not range-checked here.
 */
#pragma once
// The PMI read-out of the model: annotation sets holding views (with their annotations of
// six kinds), captures and constructed geometry. Coordinates, angles and sizes the engine
// hands out as floats are 32-bit here; enum members hold the engine's numbers.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ostrel/model/model_entity.h"

namespace ostrel::model {

// The seven optional texts around a note of a GD&T, a dimension or a datum reference.
struct PmiText {
    // An absent text and an empty one are different states, and the visitor gets the optional
    // itself so it can tell them apart. A default PmiText has all seven absent.
    std::optional<std::string> after, before, below, lower, prefix, suffix, upper;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("after", s.after);
        v("before", s.before);
        v("below", s.below);
        v("lower", s.lower);
        v("prefix", s.prefix);
        v("suffix", s.suffix);
        v("upper", s.upper);
    }
};

// What views, captures and annotations share.
struct PmiObject {
    std::string name;
    std::string id;
    bool hidden = false;
    template <class S, class V>
    static void members(S& s, V& v) {
        // When a derived members forwards here, S is still the derived type, so s.name is looked
        // up in the derived struct first. If a derived struct declared its own name, id or hidden,
        // that field would be visited in place of this one.
        v("name", s.name);
        v("id", s.id);
        v("hidden", s.hidden);
    }
};

struct PmiPositioning {
    Vec2f position{0, 0};
    std::int32_t orientation = 0;  // QOBOstPMIOrientation
    float angle = 0;
    float zDepth = 0;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("position", s.position);
        v("orientation", s.orientation);
        v("angle", s.angle);
        v("zDepth", s.zDepth);
    }
};
struct PmiLeader {
    std::vector<Vec2f> points;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("points", s.points);
    }
};
// What the six annotation kinds share.
struct PmiAnnotation : PmiObject {
    std::optional<PmiPositioning> positioning;
    std::vector<EntityRef> linkedElements;
    std::vector<PmiLeader> leaders;
    template <class S, class V>
    static void members(S& s, V& v) {
        // This call comes first to fix the order: name, id, hidden, then the fields below. A
        // derived struct with no members of its own would inherit this one, compile, and leave its
        // added fields unvisited.
        PmiObject::members(s, v);
        v("positioning", s.positioning);
        v("linkedElements", s.linkedElements);
        v("leaders", s.leaders);
    }
};

// One run of a note's text.
struct PmiNoteText {
    std::string text;
    std::string fontName;
    std::int32_t fontType = 0;
    bool fixedPitch = false;
    float height = 0;
    bool bold = false, italic = false, underline = false, strikeThrough = false, overline = false;
    float ratio = 0;
    float slant = 0;
    std::array<double, 4> rgba{0, 0, 0, 0};
    template <class S, class V>
    static void members(S& s, V& v) {
        v("text", s.text);
        v("fontName", s.fontName);
        v("fontType", s.fontType);
        v("fixedPitch", s.fixedPitch);
        v("height", s.height);
        v("bold", s.bold);
        v("italic", s.italic);
        v("underline", s.underline);
        v("strikeThrough", s.strikeThrough);
        v("overline", s.overline);
        v("ratio", s.ratio);
        v("slant", s.slant);
        v("rgba", s.rgba);
    }
};
struct PmiNote : PmiAnnotation {
    bool flagNote = false;
    bool noa = false;
    std::vector<PmiNoteText> texts;
    template <class S, class V>
    static void members(S& s, V& v) {
        PmiAnnotation::members(s, v);
        v("flagNote", s.flagNote);
        v("noa", s.noa);
        v("texts", s.texts);
    }
};
// The targets themselves are PmiDatumTarget structs in PmiView::datumTargets; only their ids are
// listed here, so removing a target leaves its id behind until that is taken out too.
struct PmiDatum : PmiAnnotation {
    std::string label;
    std::vector<std::string> datumTargetIds;  // the ids of the datum's own targets
    template <class S, class V>
    static void members(S& s, V& v) {
        PmiAnnotation::members(s, v);
        v("label", s.label);
        v("datumTargetIds", s.datumTargetIds);
    }
};
struct PmiDatumTarget : PmiAnnotation {
    std::string label;
    std::int32_t targetType = 0;  // QOBOstPMIDatumTargetType
    bool hasDiameter = false;
    std::string upperText;
    std::string lowerText;
    Vec3f zonePoint1{0, 0, 0};
    Vec3f zonePoint2{0, 0, 0};
    template <class S, class V>
    static void members(S& s, V& v) {
        PmiAnnotation::members(s, v);
        v("label", s.label);
        v("targetType", s.targetType);
        v("hasDiameter", s.hasDiameter);
        v("upperText", s.upperText);
        v("lowerText", s.lowerText);
        v("zonePoint1", s.zonePoint1);
        v("zonePoint2", s.zonePoint2);
    }
};

struct PmiZoneModifier {
    std::int32_t type = 0;  // QOBOstPMIToleranceModifier
    // Absent means the modifier comes without a number, while 0.0 is a number; test for presence
    // before reading.
    std::optional<double> magnitude;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("type", s.type);
        v("magnitude", s.magnitude);
    }
};
struct PmiModifiedDatum {
    std::string datumId;  // the id of the datum it modifies
    std::vector<PmiZoneModifier> zoneModifiers;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("datumId", s.datumId);
        v("zoneModifiers", s.zoneModifiers);
    }
};
struct PmiDatumRef {
    std::string label;
    PmiText text;
    std::vector<PmiModifiedDatum> modifiedDatums;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("label", s.label);
        v("text", s.text);
        v("modifiedDatums", s.modifiedDatums);
    }
};
struct PmiRefFrame {
    std::string label;
    std::vector<PmiDatumRef> datumRefs;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("label", s.label);
        v("datumRefs", s.datumRefs);
    }
};
struct PmiGdtRow {
    std::vector<PmiZoneModifier> zoneModifiers;
    std::int32_t modDiaType = 0;  // QOBOstPMIToleranceValueType
    double rateUnit1 = 0;
    double rateUnit2 = 0;
    double toleranceMagnitude = 0;
    double refinementTolerance = 0;
    // Held by value, not optional: a row without datums has a frame with an empty label and no
    // datumRefs. The nesting runs on through datum references and modified datums to zone
    // modifiers, the same struct the row uses directly.
    PmiRefFrame refFrame;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("zoneModifiers", s.zoneModifiers);
        v("modDiaType", s.modDiaType);
        v("rateUnit1", s.rateUnit1);
        v("rateUnit2", s.rateUnit2);
        v("toleranceMagnitude", s.toleranceMagnitude);
        v("refinementTolerance", s.refinementTolerance);
        v("refFrame", s.refFrame);
    }
};
struct PmiGdt : PmiAnnotation {
    std::int32_t toleranceType = 0;  // QOBOstPMIToleranceType
    bool allAround = false;
    PmiText note;
    std::vector<PmiGdtRow> rows;
    template <class S, class V>
    static void members(S& s, V& v) {
        PmiAnnotation::members(s, v);
        v("toleranceType", s.toleranceType);
        v("allAround", s.allAround);
        v("note", s.note);
        v("rows", s.rows);
    }
};

// Both limits come together: PmiDimension wraps the whole pair in an optional, so a tolerance of
// +0.2 with nothing below is {0.2, 0}, not a missing lower. T{} makes doubles 0 and strings empty.
template <class T>
struct PmiPair {
    T upper{};
    T lower{};
    template <class S, class V>
    static void members(S& s, V& v) {
        v("upper", s.upper);
        v("lower", s.lower);
    }
};
struct PmiDimensionLine {
    Vec2f start{0, 0};
    Vec2f end{0, 0};
    std::int32_t arrowStart = 0;  // QOBOstPMIArrowSymbol
    std::int32_t arrowEnd = 0;
    bool symbolOutside = false;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("start", s.start);
        v("end", s.end);
        v("arrowStart", s.arrowStart);
        v("arrowEnd", s.arrowEnd);
        v("symbolOutside", s.symbolOutside);
    }
};
struct PmiDimension : PmiAnnotation {
    // The three types of GetType; the defaults are what the engine leaves unwritten.
    std::int32_t mainType = 0;                       // QOBOstPMIDimensionMainType
    // An untouched dimension reads 0, 21, -1 for its three types. Clearing them all to 0 would
    // give a different combination, so a reset has to restore these defaults.
    std::int32_t subType = 21;                       // QOBOstPMIDimensionSubType
    std::int32_t calloutFeatureAnnotationType = -1;  // QOBOstPMICalloutFeatureAnnotationType
    Vec3d coord{0, 0, 0};
    double value = 0;
    std::int32_t unit = 0;  // QOBOstPMIUnit
    std::int32_t valuePrecision = 0;
    std::int32_t tolerancePrecision = 0;
    std::optional<PmiPair<double>> numericalTolerances;
    std::optional<PmiPair<std::string>> alphanumericalTolerances;
    PmiText note;
    std::optional<std::string> holeCalloutValue;
    // Kept beside value, not in place of it: with value 10 and a fake value of 12 the visitor gets
    // both, and choosing between them is left to the reader.
    std::optional<double> fakeNumericalValue;
    std::optional<std::string> fakeAlphanumericalValue;
    bool driving = false;
    PmiDimensionLine dimensionLine;
    template <class S, class V>
    static void members(S& s, V& v) {
        PmiAnnotation::members(s, v);
        v("mainType", s.mainType);
        v("subType", s.subType);
        v("calloutFeatureAnnotationType", s.calloutFeatureAnnotationType);
        v("coord", s.coord);
        v("value", s.value);
        v("unit", s.unit);
        v("valuePrecision", s.valuePrecision);
        v("tolerancePrecision", s.tolerancePrecision);
        v("numericalTolerances", s.numericalTolerances);
        v("alphanumericalTolerances", s.alphanumericalTolerances);
        v("note", s.note);
        v("holeCalloutValue", s.holeCalloutValue);
        v("fakeNumericalValue", s.fakeNumericalValue);
        v("fakeAlphanumericalValue", s.fakeAlphanumericalValue);
        v("driving", s.driving);
        v("dimensionLine", s.dimensionLine);
    }
};
struct PmiRoughness : PmiAnnotation {
    std::int32_t obtention = 0;      // QOBOstPMIRoughnessObtentionType
    std::int32_t applicability = 0;  // QOBOstPMIRoughnessApplicabilityType
    // The strings carry no key, so only their index tells them apart. Dropping an empty string at
    // index 1 would move the one at 2 into its place.
    std::vector<std::string> fields;
    template <class S, class V>
    static void members(S& s, V& v) {
        PmiAnnotation::members(s, v);
        v("obtention", s.obtention);
        v("applicability", s.applicability);
        v("fields", s.fields);
    }
};

// The kinds have separate vectors because the bases have no virtual functions, and a mixed vector
// of PmiAnnotation would cut its elements down to the shared fields. The order between kinds is
// not kept, only the order within a vector.
struct PmiView : PmiObject {
    std::optional<ViewAxis> axis;
    std::vector<PmiNote> notes;
    std::vector<PmiDatum> datums;
    std::vector<PmiDatumTarget> datumTargets;
    std::vector<PmiGdt> gdts;
    std::vector<PmiDimension> dimensions;
    std::vector<PmiRoughness> roughnesses;
    template <class S, class V>
    static void members(S& s, V& v) {
        PmiObject::members(s, v);
        v("axis", s.axis);
        v("notes", s.notes);
        v("datums", s.datums);
        v("datumTargets", s.datumTargets);
        v("gdts", s.gdts);
        v("dimensions", s.dimensions);
        v("roughnesses", s.roughnesses);
    }
};

struct PmiCaptureAttributes {
    bool captureHidden = false;
    bool current = false;
    std::string text;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("captureHidden", s.captureHidden);
        v("current", s.current);
        v("text", s.text);
    }
};
struct PmiCamera {
    std::string name;
    std::int32_t type = 0;
    // A default camera has eye and target at one point and an up vector of length 0, so it gives
    // no view direction: target minus eye is (0,0,0), which cannot be normalised. PmiCapture holds
    // its camera by value, so one that was not filled in looks like this.
    Vec3f eye{0, 0, 0};
    Vec3f target{0, 0, 0};
    Vec3f up{0, 0, 0};
    float perspectiveViewAngle = 0;
    float orthographicZoomFactor = 0;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("name", s.name);
        v("type", s.type);
        v("eye", s.eye);
        v("target", s.target);
        v("up", s.up);
        v("perspectiveViewAngle", s.perspectiveViewAngle);
        v("orthographicZoomFactor", s.orthographicZoomFactor);
    }
};
// The default is the plane z = 0 facing +z, a real plane; a capture without clipping has an absent
// optional instead.
struct PmiClippingPlane {
    Vec3f origin{0, 0, 0};
    Vec3f normal{0, 0, 1};
    template <class S, class V>
    static void members(S& s, V& v) {
        v("origin", s.origin);
        v("normal", s.normal);
    }
};
struct PmiCapture : PmiObject {
    PmiCaptureAttributes attributes;
    PmiCamera camera;
    std::optional<PmiClippingPlane> clippingPlane;
    // Ids instead of copies, so annotations stay owned by their views and several captures can
    // list the same one.
    std::vector<std::string> annotationIds;
    std::vector<EntityRef> constructedGeometry;
    std::vector<EntityRef> bodies;
    // Three states: absent, false and true. Testing the optional itself only asks whether it is
    // present, so an explicit false would pass; the contained value has to be read as well.
    std::optional<bool> manageHideShow;
    template <class S, class V>
    static void members(S& s, V& v) {
        PmiObject::members(s, v);
        v("attributes", s.attributes);
        v("camera", s.camera);
        v("clippingPlane", s.clippingPlane);
        v("annotationIds", s.annotationIds);
        v("constructedGeometry", s.constructedGeometry);
        v("bodies", s.bodies);
        v("manageHideShow", s.manageHideShow);
    }
};

// Not a PmiObject, though it has a name and a hidden flag: it has no id, and its name is visited
// after its contents.
struct PmiAnnotationSet {
    std::vector<PmiView> views;
    std::vector<PmiCapture> captures;
    std::vector<EntityRef> constructedGeometry;
    std::string standard;
    bool hidden = false;
    std::string name;
    std::uint32_t reference = 1;  // the unique id of the reference the set belongs to
    // A compile-time mark on the type that generic code can test; it takes no room in an object
    // and is not passed to the visitor.
    static constexpr bool kRecordsOffset = true;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("views", s.views);
        v("captures", s.captures);
        v("constructedGeometry", s.constructedGeometry);
        v("standard", s.standard);
        v("hidden", s.hidden);
        v("name", s.name);
        // The third argument gives the visitor a range along with the field, so a visitor has to
        // accept calls with two and with three arguments. The range starts at 1, which leaves out
        // 0 and admits the default, and ends at the largest 32-bit unsigned number.
        v("reference", s.reference, Bounds{1, 0xFFFFFFFF});
    }
};
struct PmiData {
    std::vector<PmiAnnotationSet> sets;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("sets", s.sets);
    }
};

}  // namespace ostrel::model
