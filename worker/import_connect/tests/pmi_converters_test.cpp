// The annotation converters on kernel PMI built by the test builders: names and ids, the
// display-plane frame, leaders, GD&T rows and frames, datums and targets, dimensions,
// roughness and captures.
#include "import_connect/pmi_converters.h"
#include "pmi_fixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace zqk::ostrel::connect::testing {
namespace {

using ::testing::ElementsAre;

// A kind derived from the text attribute: the note converter leaves it to its own converter.
class DERIVED_TEXT : public ATTRIB_QOBXPMI_TEXT {
public:
    explicit DERIVED_TEXT(ENTITY* owner) : ATTRIB_QOBXPMI_TEXT(owner, {std::nullopt, L"derived"}) {}
    // Together with identity this gives the object a type of its own. Without the overrides it
    // would report itself as the text attribute it derives from, and the test below could not tell
    // the two apart.
    const char* type_name() const override { return "DERIVED_TEXT"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ATTRIB_QOBXPMI_TEXT>(this, level, tesk::type_identifier("DERIVED_TEXT"), 4);
    }
};

using PmiConverters = PmiFixture;

// One counter runs through all four converters, and only nameless objects use it up. The note
// takes 1, the named flag note takes nothing, the tolerance takes 2 and the named roughness again
// nothing, so the counter ends at 3. A name without an id serves as both, while the roughness
// keeps its separate id.
TEST_F(PmiConverters, NamelessObjectsCountAcrossKindsAndANameWithoutIdIsItsOwnId) {
    BODY* body = box();
    addText(body);
    nameNarrow(addFlagNote(body), "Flag \xE9");
    addGeomTol(body);
    nameWide(addRoughness(body), L"R\u0416", L"rough-id");
    ExcPMIAnnotationView view;
    std::uint64_t counter = 1;
    // Notes and flag notes go into the same list, so this order of calls fixes their places: the
    // plain note at 0 and the flag note at 1.
    convertNotes(counter, body, view);
    convertFlagNotes(counter, body, view);
    convertGdts(counter, body, view);
    convertRoughness(counter, body, view);
    struct Row {
        // A reference into the view, which owns the converted object and therefore has to outlive
        // the rows.
        const ExcPMIObject& object;
        std::wstring name, id;
    };
    const Row rows[] = {
        {*view.notes().at(0), L"pmi_1", L"pmi_1"},
        {*view.notes().at(1), L"Flag \u00e9", L"Flag \u00e9"},
        {*view.gdts().at(0), L"pmi_2", L"pmi_2"},
        {*view.roughnesses().at(0), L"R\u0416", L"rough-id"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.object.name(), row.name);
        EXPECT_EQ(row.object.id(), row.id);
    }
    EXPECT_EQ(counter, 3u);
    EXPECT_FALSE(view.notes()[0]->isFlagNote());
    EXPECT_TRUE(view.notes()[1]->isFlagNote());
    ASSERT_EQ(view.notes()[0]->texts().size(), 1u);
    EXPECT_EQ(view.notes()[0]->texts()[0].label(), L"note");
}

TEST_F(PmiConverters, ADerivedKindIsLeftToItsOwnConverter) {
    BODY* body = box();
    new DERIVED_TEXT(body);
    ExcPMIAnnotationView view;
    std::uint64_t counter = 1;
    convertNotes(counter, body, view);
    EXPECT_TRUE(view.notes().empty());
    // A skipped object uses up no number, so the next nameless one would still be pmi_1.
    EXPECT_EQ(counter, 1u);
}

// The point (5, 7, 9) is expressed in a frame built from the normal and the direction. For "plane
// x" the direction (0, 1, 0) is the x axis and normal cross direction, (0, 0, 1), the y axis,
// which gives x = 7, y = 9 and depth 5. "plane z" uses vectors of length 2 and 3: unless scaled to
// unit length they would give x = 15 and depth 18. The last three cases cannot span a frame and
// are expected to leave the coordinates as they are.
TEST_F(PmiConverters, TheDisplayPlaneFramePlacesThePointInItsPlane) {
    struct Case {
        const char* what;
        QOBvector normal, direction;
        double x, y, depth;
    };
    const Case cases[] = {
        {"plane z", {0, 0, 2}, {3, 0, 0}, 5, 7, 9},
        {"plane x", {1, 0, 0}, {0, 1, 0}, 7, 9, 5},
        {"zero normal", {0, 0, 0}, {3, 0, 0}, 5, 7, 9},
        {"zero direction", {0, 0, 1}, {0, 0, 0}, 5, 7, 9},
        {"normal along the direction", {0, 0, 1}, {0, 0, -4}, 5, 7, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BODY* body = box();
        auto* text = addText(body);
        text->data().display = displayAt(QOBposition(5, 7, 9), c.normal, c.direction);
        ExcPMINote note;
        applyDisplayProperties(text, &note);
        EXPECT_NEAR(note.position().x(), c.x, 1e-12);
        EXPECT_NEAR(note.position().y(), c.y, 1e-12);
        EXPECT_NEAR(note.zDepth(), c.depth, 1e-12);
    }
}

TEST_F(PmiConverters, WithoutDisplayPropertiesAnAnnotationStaysFreshAndLeadersGoHeadBeforeTail) {
    BODY* body = box();
    auto* bare = addText(body);
    // Removes the display properties that addText supplies, so applyDisplayProperties has nothing
    // to apply and the note must equal a new one.
    bare->data().display.reset();
    ExcPMINote fresh, placed;
    applyDisplayProperties(bare, &fresh);
    EXPECT_EQ(fresh.position().x(), ExcPMINote().position().x());
    EXPECT_TRUE(fresh.leaders().empty());
    applyDisplayProperties(addText(body), &placed);  // one leader (4,5,6) -> (7,8,9), one null
    // The null leader is skipped, so one of two remains. Its points are planar: the head comes
    // first as (4, 5) and the tail second as (7, 8).
    ASSERT_EQ(placed.leaders().size(), 1u);
    const auto& points = placed.leaders()[0]->points();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].x(), 4);
    EXPECT_EQ(points[0].y(), 5);
    EXPECT_EQ(points[1].x(), 7);
    EXPECT_EQ(points[1].y(), 8);
}

// The same kind of kernel modifier is treated in two ways. The row keeps the kernel's number, here
// 2, while the datum inside the reference frame gets the translated one: 5 and 15 are what the
// table below gives for kernel values 2 and 4. A magnitude is carried along in both places, and
// its absence is kept too.
TEST_F(PmiConverters, ARowPassesZoneModifiersOnWhileItsFrameTranslatesThem) {
    BODY* body = box();
    auto* datum = addDatum(body);
    addGeomTol(body, datum->get_datum());
    ExcPMIAnnotationView view;
    std::uint64_t counter = 1;
    convertGdts(counter, body, view);
    // Stops before gdts()[0] is bound to a reference, which would be invalid on an empty list.
    ASSERT_EQ(view.gdts().size(), 1u);
    const ExcPMIGDT& gdt = *view.gdts()[0];
    EXPECT_EQ(gdt.allAround(), 1.0);
    ASSERT_TRUE(gdt.note());
    EXPECT_EQ(gdt.note()->belowString(), L"below");
    ASSERT_EQ(gdt.rows().size(), 1u);  // the null row is skipped
    const ExcPMIGDT::Row& row = gdt.rows()[0];
    ASSERT_EQ(row.zoneModifiers().size(), 2u);
    EXPECT_EQ(static_cast<int>(row.zoneModifiers()[0].type()), 2);
    EXPECT_TRUE(row.zoneModifiers()[0].hasMagnitude());
    EXPECT_EQ(row.zoneModifiers()[0].magnitude(), 0.5);
    EXPECT_FALSE(row.zoneModifiers()[1].hasMagnitude());
    EXPECT_EQ(row.rateUnit1(), 10);
    ASSERT_TRUE(row.referenceFrame());
    ASSERT_EQ(row.referenceFrame()->datumRefs().size(), 1u);
    const auto& modified = row.referenceFrame()->datumRefs()[0].modifiedDatums();
    ASSERT_EQ(modified.size(), 1u);
    EXPECT_EQ(modified[0].datumId(), L"A");
    ASSERT_EQ(modified[0].zoneModifiers().size(), 2u);
    EXPECT_EQ(static_cast<int>(modified[0].zoneModifiers()[0].type()), 5);
    EXPECT_EQ(static_cast<int>(modified[0].zoneModifiers()[1].type()), 15);
    EXPECT_EQ(modified[0].zoneModifiers()[1].magnitude(), 1.5);

    // Kernel values 1 to 4 each have their own counterpart. Anything else, tried here with 0, 5
    // and -1, becomes 0.
    const std::pair<int, int> table[] = {{1, 3}, {2, 5}, {3, 4}, {4, 15}, {0, 0}, {5, 0}, {-1, 0}};
    for (const auto& [kernel, exchange] : table) EXPECT_EQ(static_cast<int>(modifiedDatumModifier(kernel)), exchange);
    // A missing frame or note text passes through as null, so callers need no check of their own
    // before converting.
    EXPECT_EQ(convertReferenceFrame(nullptr), nullptr);
    EXPECT_EQ(convertNoteText(nullptr), nullptr);
}

TEST_F(PmiConverters, DatumsNameTheirTargetsByIdAndATargetWithOnePositionHasNoZonePoints) {
    BODY* body = box();
    auto* named = addDatumTarget(body);
    // The name and the id differ on purpose: the datum has to list "T1", not "target".
    nameWide(named->get_datum_target(), L"target", L"T1");
    auto* lone = addDatumTarget(body);
    // With the second position gone, neither zone point is filled and both stay at zero, though
    // the target's type and label are still converted.
    lone->get_datum_target()->data().position2.reset();
    addDatum(body, named->get_datum_target());
    ExcPMIAnnotationView view;
    std::uint64_t counter = 1;
    // The datums are converted before the targets they refer to, and still list the right id, so
    // the reference does not depend on converted targets.
    convertDatums(counter, body, view);
    convertDatumTargets(counter, body, view);
    ASSERT_EQ(view.datums().size(), 1u);
    EXPECT_EQ(view.datums()[0]->label(), L"A");
    EXPECT_THAT(view.datums()[0]->targetIds(), ElementsAre(L"T1"));
    ASSERT_EQ(view.datumTargets().size(), 2u);
    EXPECT_EQ(view.datumTargets()[0]->zonePoint2().y(), 1);
    EXPECT_EQ(view.datumTargets()[1]->zonePoint1().x(), 0);
    EXPECT_EQ(view.datumTargets()[1]->zonePoint2().y(), 0);
    EXPECT_EQ(static_cast<int>(view.datumTargets()[1]->targetType()), 2);
    EXPECT_EQ(view.datumTargets()[1]->label(), L"A1");
}

TEST_F(PmiConverters, ADimensionWithExtremitiesAndNoDisplayPropertiesTakesXAndY) {
    QOBXPMI_DIMENSION* dimension = keep(makeDimension());
    // Without display properties there is no plane to project into, so the extremities lose their
    // z: (1, 2, 3) becomes (1, 2) and (4, 5, 6) becomes (4, 5).
    dimension->data().display.reset();
    dimension->data().lineExtremities.emplace(QOBposition(1, 2, 3), QOBposition(4, 5, 6));
    ExcPMIAnnotationView view;
    std::uint64_t counter = 1;
    convertDimension(counter, dimension, view);
    // An entity of another kind is ignored, which is why the view still holds exactly one
    // dimension.
    convertDimension(counter, box(), view);  // not a dimension
    ASSERT_EQ(view.dimensions().size(), 1u);
    const ExcPMIDimension& d = *view.dimensions()[0];
    EXPECT_EQ(d.lineStart().x(), 1);
    EXPECT_EQ(d.lineStart().y(), 2);
    EXPECT_EQ(d.lineEnd().x(), 4);
    EXPECT_EQ(d.lineEnd().y(), 5);
    EXPECT_EQ(d.value(), 12.5);
    EXPECT_EQ(d.alphanumericalToleranceUpper(), L"H7");
    EXPECT_TRUE(d.hasFakeNumericalValue());
    EXPECT_EQ(d.fakeNumericalValue(), 13.0);
    EXPECT_EQ(d.fakeAlphanumericalValue(), L"~13");
    EXPECT_EQ(d.calloutText(), L"4x M6");
    EXPECT_EQ(d.tolerancePrecisionValue(), 1);
}

// Each camera type fills only its own figure: perspective sets the angle and leaves the zoom at 0,
// orthographic sets the zoom and leaves the angle at 0. Kernel value 2 stands for the values
// beyond the two expected ones.
TEST_F(PmiConverters, CameraTypeOneIsPerspectiveAndAnyOtherOrthographic) {
    struct Case {
        int kernel;
        ExcCamera::EType type;
        double angle, zoom;
    };
    for (const Case& c : {Case{1, ExcCamera::EType::Perspective, 30, 0}, Case{0, ExcCamera::EType::Orthographic, 0, 2},
                          Case{2, ExcCamera::EType::Orthographic, 0, 2}}) {
        SCOPED_TRACE(c.kernel);
        QOBXPMI_CAPTURE* capture = keep(makeCapture(c.kernel));
        ExcPMIAnnotationSet set;
        std::uint64_t counter = 1;
        convertCapture(counter, capture, set);
        ASSERT_EQ(set.captures().size(), 1u);
        const ExcCamera& camera = set.captures()[0]->camera();
        EXPECT_EQ(camera.type(), c.type);
        EXPECT_EQ(camera.perspectiveViewAngle(), c.angle);
        EXPECT_EQ(camera.orthographicZoomFactor(), c.zoom);
        EXPECT_EQ(camera.name(), L"Front");
        EXPECT_EQ(camera.eye().y(), -10);
    }
}

TEST_F(PmiConverters, ACaptureListsOnlyMembersWithAnIdAttribute) {
    BODY* body = box();
    auto* withId = addText(body);
    nameWide(withId, L"named", L"N1");
    auto* without = addText(body);
    QOBXPMI_CAPTURE* capture = keep(makeCapture());
    // The member without an id goes in first, so a converter that merely took the first member
    // would fail.
    capture->add_member(without);
    capture->add_member(withId);
    ExcPMIAnnotationSet set;
    std::uint64_t counter = 1;
    convertCapture(counter, capture, set);
    EXPECT_THAT(set.captures().at(0)->annotationIds(), ElementsAre(L"N1"));
    // The capture itself is nameless and gets the first number, which shows that leaving out the
    // member without an id used up none.
    EXPECT_EQ(set.captures()[0]->name(), L"pmi_1");
}

TEST_F(PmiConverters, ARoughnessWithANullSecondFieldKeepsTheFirstAndThird) {
    BODY* body = box();
    addRoughness(body);
    ExcPMIAnnotationView view;
    std::uint64_t counter = 1;
    convertRoughness(counter, body, view);
    ASSERT_EQ(view.roughnesses().size(), 1u);
    // The null field is dropped and leaves no gap, so "M", third in the kernel, is second here. A
    // position in this list therefore does not tell which kernel field a text came from.
    EXPECT_THAT(view.roughnesses()[0]->fields(), ElementsAre(L"Ra 0.8", L"M"));
    EXPECT_EQ(static_cast<int>(view.roughnesses()[0]->applicabilityType()), 2);
}

}  // namespace
}  // namespace zqk::ostrel::connect::testing
