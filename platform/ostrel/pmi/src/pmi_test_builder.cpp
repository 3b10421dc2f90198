/*
 * Builds sample annotations with fixed values for tests. The add functions create an attribute on
 * the given owner, while the make functions return an entity of its own that the caller has to
 * keep track of. Samples are linked by passing one result on: the target entity from
 * addDatumTarget goes to addDatum, and the datum entity from that goes to addGeomTol. Many lists
 * contain an empty entry next to a filled one, so saving and restoring them takes both branches of
 * the optional fields.
 */
#include "ostrel/pmi/pmi_test_builder.h"

#include "tesk/attributes.h"

namespace ostrel::pmi::testing {

QOBXPMI_DISPLAY_PROPERTIES displayAt(const QOBposition& point, const QOBvector& normal, const QOBvector& direction) {
    QOBXPMI_DISPLAY_PROPERTIES display;
    display.point = point;
    display.normal = normal;
    display.primaryDirection = direction;
    return display;
}

// An empty name or id adds no attribute at all. The names used match those in nameWide, but the
// value is passed as narrow characters here.
void nameNarrow(ENTITY* entity, const std::string& name, const std::string& id) {
    if (!name.empty()) api_add_generic_named_attribute(entity, "ATTRIB_XTESK_NAME", name.c_str());
    if (!id.empty()) api_add_generic_named_attribute(entity, "ATTRIB_XTESK_ID", id.c_str());
}

void nameWide(ENTITY* entity, const std::wstring& name, const std::wstring& id) {
    if (!name.empty()) api_add_generic_named_attribute(entity, "ATTRIB_XTESK_NAME", name.c_str());
    if (!id.empty()) api_add_generic_named_attribute(entity, "ATTRIB_XTESK_ID", id.c_str());
}

namespace {

QOBXPMI_DISPLAY_PROPERTIES richDisplay() {
    QOBXPMI_DISPLAY_PROPERTIES display = displayAt(QOBposition(1, 2, 3));
    display.leaders.push_back(QOBXPMI_LEADER_GEN{QOBposition(4, 5, 6), QOBposition(7, 8, 9)});
    // An empty leader after a filled one, so index 1 exists but holds nothing.
    display.leaders.push_back(std::nullopt);
    return display;
}

// Sets four of the seven texts a note can carry; before, after and suffix are not assigned.
QOBXPMI_NOTE richNote() {
    QOBXPMI_NOTE note;
    note.upper = L"up";
    note.lower = L"low";
    note.prefix = L"pre";
    note.below = L"below";
    return note;
}

}  // namespace

ATTRIB_QOBXPMI_TEXT* addText(ENTITY* owner, const std::wstring& text) {
    return new ATTRIB_QOBXPMI_TEXT(owner, {richDisplay(), text});
}

ATTRIB_QOBXPMI_FLAGNOTE* addFlagNote(ENTITY* owner, const std::wstring& text) {
    return new ATTRIB_QOBXPMI_FLAGNOTE(owner, {richDisplay(), text});
}

ATTRIB_QOBXPMI_DATUM_TARGET* addDatumTarget(ENTITY* owner) {
    QOBXPMI_DATUMTGT_DATA data;
    data.display = richDisplay();
    data.note = L"A1";
    data.targetType = 2;
    data.position1 = QOBposition(1, 0, 0);
    data.position2 = QOBposition(0, 1, 0);
    // The target is a separate entity behind the attribute. Callers reach it through
    // get_datum_target, for instance to name it or to hand it to addDatum.
    return new ATTRIB_QOBXPMI_DATUM_TARGET(owner, new QOBXPMI_DATUMTGT(data));
}

ATTRIB_QOBXPMI_DATUM* addDatum(ENTITY* owner, QOBXPMI_DATUMTGT* target) {
    QOBXPMI_DATUM_DATA data;
    data.display = richDisplay();
    data.label = L"A";
    // Always two entries with the second null; a null target is accepted too, as the datum's
    // constructor skips nulls when registering.
    data.targets = {target, nullptr};
    return new ATTRIB_QOBXPMI_DATUM(owner, new QOBXPMI_DATUM(data));
}

ATTRIB_QOBXPMI_GEOM_TOL* addGeomTol(ENTITY* owner, QOBXPMI_DATUM* datum) {
    QOBXPMI_GEOM_TOL_DATA data;
    data.display = richDisplay();
    data.toleranceType = 4;
    data.allAround = 1;
    data.note = richNote();
    QOBXPMI_GEOM_TOL_ROW row;
    row.modDiaType = 2;
    row.toleranceMagnitude = 0.05;
    row.refinementTolerance = 0.01;
    row.rateUnit1 = 10;
    row.rateUnit2 = 20;
    // Covers the three shapes a modifier entry can take: with a magnitude, empty, and filled but
    // without a magnitude.
    row.zoneModifiers = {QOBXPMI_ZONE_MODIFIER{2, 0.5}, std::nullopt, QOBXPMI_ZONE_MODIFIER{3, std::nullopt}};
    QOBXPMI_MODIFIED_DATUM modified;
    modified.datum = datum;
    modified.modifiers = {QOBXPMI_ZONE_MODIFIER{2, std::nullopt}, QOBXPMI_ZONE_MODIFIER{4, 1.5}};
    QOBXPMI_DATUM_REF ref;
    ref.modifiedDatums = {modified, std::nullopt};
    // With the empty entries at each level, just one path leads to a datum: row 0, reference 0,
    // modified datum 0.
    row.drf = QOBXPMI_DRF{{ref, std::nullopt}};
    data.rows = {row, std::nullopt};
    return new ATTRIB_QOBXPMI_GEOM_TOL(owner, data);
}

ATTRIB_QOBXPMI_ROUGHNESS* addRoughness(ENTITY* owner) {
    QOBXPMI_ROUGHNESS_DATA data;
    data.display = richDisplay();
    data.obtentionType = 1;
    data.applicabilityType = 2;
    // Index 1 is empty, so get_wfield_at(1) gives null between two filled fields.
    data.fields = {L"Ra 0.8", std::nullopt, L"M"};
    return new ATTRIB_QOBXPMI_ROUGHNESS(owner, data);
}

QOBXPMI_DIMENSION* makeDimension() {
    QOBXPMI_DIMENSION_DATA data;
    data.display = richDisplay();
    data.type = 1;
    data.subtype = 3;
    data.value = 12.5;
    data.valuePrecision = 2;
    data.toleranceUpper = 0.1;
    data.toleranceLower = -0.1;
    data.tolerancePrecision = 1;
    data.alphanumericUpper = L"H7";
    data.alphanumericLower = L"";
    data.note = richNote();
    data.fakeNumericValue = 13.0;
    data.fakeAlphanumericValue = L"~13";
    data.holeCallout = L"4x M6";
    // The line is 12.5 long, equal to the real value, whereas the fake value is 13.0, so a mix-up
    // of the two numbers would show.
    data.lineExtremities.emplace(QOBposition(0, 0, 0), QOBposition(12.5, 0, 0));
    return new QOBXPMI_DIMENSION(data);
}

// The capture starts without members; callers add them with add_member. The up vector (0,0,1) is
// at right angles to the view from (0,-10,0) to the origin.
QOBXPMI_CAPTURE* makeCapture(int cameraType) {
    QOBXPMI_CAMERA camera;
    camera.name = L"Front";
    camera.type = cameraType;
    camera.origin = QOBposition(0, -10, 0);
    camera.target = QOBposition(0, 0, 0);
    camera.up = QOBvector(0, 0, 1);
    camera.viewAngle = 30.0;
    camera.zoom = 2.0;
    return new QOBXPMI_CAPTURE(QOBXPMI_CAPTURE_DATA{camera});
}

}  // namespace ostrel::pmi::testing
