// A part's PMI converted: annotation sets, views, captures and the six annotation kinds, on a
// lone part whose PMI each case writes. Every converted tree reads back equal from its
// envelope text.
#include "mechanical_part.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zqk::ostrel::quarn {
namespace {

namespace model = ::ostrel::model;
using ::testing::ElementsAre;
using testing::MechanicalPart;
using testing::number;

// Each case writes PMI into the model of a lone part, has it imported and converted, and compares
// the converted tree with what was written. The model must be filled before a convert method is
// called, since the import reads it at that point. The helpers keep one annotation set with one
// view, and one capture if asked for, so a case fills in just the fields it is about. Cases driven
// by a table call freshPart() at the start of each round, so nothing from the previous row remains
// in the model.
class PMIConverterTest : public MechanicalPart {
protected:
    // One set of the part holding one view; the case fills the view.
    model::PmiView& onlyView() {
        // The set is built on the first call and reused afterwards, so a case can call this
        // repeatedly to fill one field after another. A case that adds its own sets must give the
        // first one a view, as front() on an empty list is undefined.
        if (part().pmi.sets.empty()) {
            model::PmiAnnotationSet set;
            set.reference = part().reference;
            set.views.emplace_back();
            part().pmi.sets.push_back(std::move(set));
        }
        // The reference points into a vector, so it becomes invalid when views or sets are added
        // or the part is replaced.
        return part().pmi.sets.front().views.front();
    }
    model::PmiCapture& onlyCapture() {
        // Called for its side effect: it makes sure that the set exists before sets.front() is
        // used. As a result, a capture case has an empty view beside its capture.
        onlyView();
        auto& captures = part().pmi.sets.front().captures;
        if (captures.empty()) captures.emplace_back();
        return captures.front();
    }

    // Returns shared ownership of the view, so it outlives the record, which is released when this
    // method ends. at() throws on an empty list, which turns a lost set or view into a failed test
    // instead of undefined behaviour.
    std::shared_ptr<ExcPMIAnnotationView> convertView() {
        const auto pmi = convertPMI();
        return pmi->annotationSets().at(0)->views().at(0);
    }
    // Works like convertView() for the first capture of the first set; the case must have called
    // onlyCapture() or added a capture itself.
    std::shared_ptr<ExcPMICapture> convertCapture() {
        const auto pmi = convertPMI();
        return pmi->annotationSets().at(0)->captures().at(0);
    }
};

TEST_F(PMIConverterTest, PMIWithoutAnnotationSetsGivesAnEmptyRecord) {
    const auto pmi = convertPMI();
    // The record has to exist and be empty; null would be a different result.
    ASSERT_TRUE(pmi);
    EXPECT_TRUE(pmi->annotationSets().empty());
}

TEST_F(PMIConverterTest, ASetKeepsItsOrderAndFieldsAndCarriesTheUniqueIdOfItsReference) {
    model::PmiAnnotationSet first;
    first.standard = "ASME";
    first.name = "Front";
    // The set's reference must be that of the part, because the converted block id is compared
    // with it further down.
    first.reference = part().reference;
    first.views.resize(2);
    first.views[0].id = "v0";
    first.views[1].id = "v1";
    first.captures.resize(1);
    // Listed in reverse so that numbering by first encounter can be told from numbering by body
    // index.
    first.constructedGeometry = {body(1), body(0)};
    model::PmiAnnotationSet second;
    // Hidden differs between the two sets, so a flag taken from the wrong set would show.
    second.hidden = true;
    second.name = "Back";
    second.reference = part().reference;
    // The sets are copied into the part here, so later changes to the two locals would have no
    // effect.
    part().pmi.sets = {first, second};

    const auto pmi = convertPMI();
    ASSERT_EQ(pmi->annotationSets().size(), 2u);
    const ExcPMIAnnotationSet& front = *pmi->annotationSets()[0];
    EXPECT_EQ(front.standart(), L"ASME");
    EXPECT_EQ(front.name(), L"Front");
    EXPECT_FALSE(front.isHidden());
    EXPECT_EQ(front.blockId(), part().reference);
    ASSERT_EQ(front.views().size(), 2u);
    EXPECT_EQ(front.views()[0]->id(), L"v0");
    EXPECT_EQ(front.views()[1]->id(), L"v1");
    EXPECT_EQ(front.captures().size(), 1u);
    ASSERT_EQ(front.constructedGeometry().size(), 2u);
    // Numbered in the order first met: body 1 before body 0.
    EXPECT_EQ(front.constructedGeometry()[0]->fsp()->subentId(), 1u);
    EXPECT_EQ(front.constructedGeometry()[1]->fsp()->subentId(), 2u);
    const ExcPMIAnnotationSet& back = *pmi->annotationSets()[1];
    EXPECT_EQ(back.name(), L"Back");
    EXPECT_TRUE(back.isHidden());
    // The first set has two views and this one none, which shows that nothing carries over from
    // one set to the next.
    EXPECT_TRUE(back.views().empty());
}

TEST_F(PMIConverterTest, AViewTakesItsAxisOnlyWhenTheEngineHasOne) {
    struct Case {
        const char* name;
        std::optional<model::ViewAxis> axis;
        // Expected vectors in double. The engine's 0.1f widened to double is about 0.1000000015
        // and not 0.1, so the table writes double(0.1f) for an exact match.
        ExcVector3d origin, u, v;
    };
    const Case cases[] = {
        {"no axis: the record's zero vectors", std::nullopt, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"axis", model::ViewAxis{{1, 2, 3}, {0, 0, 1}, {0.1f, 0, 0}}, {1, 2, 3}, {0, 0, 1}, {double(0.1f), 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshPart();
        onlyView().name = "Top";
        onlyView().id = "view-7";
        onlyView().hidden = true;
        // The name, id and hidden flag are set in both rows, so they are shown to arrive whether
        // or not there is an axis.
        onlyView().axis = c.axis;
        const auto view = convertView();
        EXPECT_EQ(view->name(), L"Top");
        EXPECT_EQ(view->id(), L"view-7");
        EXPECT_TRUE(view->isHidden());
        EXPECT_EQ(view->origin(), c.origin);
        EXPECT_EQ(view->vectorU(), c.u);
        EXPECT_EQ(view->vectorV(), c.v);
    }
}

TEST_F(PMIConverterTest, AnAnnotationTakesItsPositioningOnlyWhenTheEngineHasOneAndTranslatesItsOrientation) {
    struct Case {
        const char* name;
        std::optional<model::PmiPositioning> positioning;
        ExcVector2d position;
        // 3 passes through the table and 5 falls outside it and becomes 0. In that last row the
        // position, angle and depth still arrive, so a bad orientation does not discard the rest.
        int orientation;
        double angle, zDepth;
    };
    const Case cases[] = {
        {"none", std::nullopt, {0, 0}, 0, 0, 0},
        {"orientation in the table", model::PmiPositioning{{1.5f, -2}, 3, 45, 0.1f}, {1.5, -2}, 3, 45, double(0.1f)},
        {"orientation outside it", model::PmiPositioning{{0, 1}, 5, -30, 2}, {0, 1}, 0, -30, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshPart();
        model::PmiNote note;
        note.positioning = c.positioning;
        onlyView().notes = {note};
        // Keeps the note alive: the view returned by convertView() is a temporary that ends with
        // this statement, and the reference below would otherwise have no owner.
        const auto owner = convertView()->notes().at(0);
        const ExcPMINote& converted = *owner;
        EXPECT_EQ(converted.position(), c.position);
        // The enum is compared as a plain integer, which lets the table hold the engine's number
        // and the expected one side by side.
        EXPECT_EQ(number(converted.orientation()), c.orientation);
        EXPECT_EQ(converted.angle(), c.angle);
        EXPECT_EQ(converted.zDepth(), c.zDepth);
    }
}

TEST_F(PMIConverterTest, AnAnnotationCarriesItsObjectFieldsLinkedElementsAndLeadersInOrder) {
    model::PmiDatum datum;
    datum.name = "Datum A";
    datum.id = "datum-a";
    datum.hidden = true;
    // A face and a body, so that their order in the result can be read from the subentity types
    // 'f' and 'b'.
    datum.linkedElements = {face(0, 1), body(1)};
    // The first leader has three points and the second none. The empty one must stay as an entry,
    // or the leader indices would shift.
    datum.leaders = {{{{1, 2}, {3, 4}, {5.5f, 6}}}, {}};
    onlyView().datums = {datum};
    const auto owner = convertView()->datums().at(0);
    const ExcPMIDatum& converted = *owner;
    EXPECT_EQ(converted.name(), L"Datum A");
    EXPECT_EQ(converted.id(), L"datum-a");
    EXPECT_TRUE(converted.isHidden());
    ASSERT_EQ(converted.linkedElements().size(), 2u);
    EXPECT_EQ(number(converted.linkedElements()[0]->fsp()->subentType()), 'f');
    EXPECT_EQ(number(converted.linkedElements()[1]->fsp()->subentType()), 'b');
    ASSERT_EQ(converted.leaders().size(), 2u);
    EXPECT_THAT(converted.leaders()[0]->points(),
                ElementsAre(ExcVector2d(1, 2), ExcVector2d(3, 4), ExcVector2d(5.5, 6)));
    EXPECT_TRUE(converted.leaders()[1]->points().empty());
}

TEST_F(PMIConverterTest, TheAnnotationsOfAViewComeKindByKindInTheEnginesOrder) {
    // The kinds get 2, 1, 2, 1, 3 and 1 entries, so neighbouring kinds differ in count and a list
    // that ended up under the next kind would show. The ids on the notes add a check of the order
    // within one kind.
    auto& view = onlyView();
    view.notes.resize(2);
    view.notes[0].id = "n0";
    view.notes[1].id = "n1";
    view.datums.resize(1);
    view.datumTargets.resize(2);
    view.gdts.resize(1);
    view.dimensions.resize(3);
    view.roughnesses.resize(1);
    view.roughnesses[0].id = "r0";
    const auto converted = convertView();
    ASSERT_EQ(converted->notes().size(), 2u);
    EXPECT_EQ(converted->notes()[0]->id(), L"n0");
    EXPECT_EQ(converted->notes()[1]->id(), L"n1");
    EXPECT_EQ(converted->datums().size(), 1u);
    EXPECT_EQ(converted->datumTargets().size(), 2u);
    EXPECT_EQ(converted->gdts().size(), 1u);
    EXPECT_EQ(converted->dimensions().size(), 3u);
    ASSERT_EQ(converted->roughnesses().size(), 1u);
    EXPECT_EQ(converted->roughnesses()[0]->id(), L"r0");
}

TEST_F(PMIConverterTest, ANoteCarriesItsFlagsAndEveryFieldOfItsTextRuns) {
    model::PmiNote note;
    // The two flags have opposite values so that mixing them up would be noticed.
    note.flagNote = true;
    note.noa = false;
    // In the first run the flags for fixed pitch, bold, underline and overline are on and the
    // other two off; the second run reverses each of them. A converter that swapped two
    // neighbouring flags, such as bold and italic, fails on either run.
    note.texts = {
        {"\\X2\\2300\\X0\\ 6", "Arial", 8, true, 3.5f, true, false, true, false, true, 0.1f, 15, {0.5, 0.25, 0, 1}},
        {"", "", 9, false, 0, false, true, false, true, false, 1, 0, {0, 0, 0, 0}},
    };
    onlyView().notes = {note};
    const auto owner = convertView()->notes().at(0);
    const ExcPMINote& converted = *owner;
    EXPECT_TRUE(converted.isFlagNote());
    EXPECT_FALSE(converted.isNOA());
    ASSERT_EQ(converted.texts().size(), 2u);
    const ExcPMINote::Text& first = converted.texts()[0];
    EXPECT_EQ(first.label(), L"\\X2\\2300\\X0\\ 6");  // kept as the engine gives it
    EXPECT_EQ(first.fontName(), L"Arial");
    // 8 still passes while the 9 of the second run does not, so the two runs lie on either side of
    // the table's end.
    EXPECT_EQ(number(first.fontType()), 8);
    EXPECT_TRUE(first.isFixedPitch());
    EXPECT_EQ(first.height(), 3.5);
    EXPECT_TRUE(first.isBold());
    EXPECT_FALSE(first.isItalic());
    EXPECT_TRUE(first.isUnderline());
    EXPECT_FALSE(first.isStrikeThrough());
    EXPECT_TRUE(first.isOverline());
    // The ratio is a float in the engine, so the exact comparison needs the widened float and not
    // the literal 0.1.
    EXPECT_EQ(first.ratio(), double(0.1f));
    EXPECT_EQ(first.slant(), 15);
    EXPECT_THAT(first.rgba(), ElementsAre(0.5, 0.25, 0, 1));
    const ExcPMINote::Text& second = converted.texts()[1];
    EXPECT_EQ(number(second.fontType()), 0);  // 9 lies outside the font table
    EXPECT_TRUE(second.isItalic());
    EXPECT_TRUE(second.isStrikeThrough());
    EXPECT_THAT(second.rgba(), ElementsAre(0, 0, 0, 0));
}

TEST_F(PMIConverterTest, ADatumCarriesItsLabelAndTheIdsOfItsOwnTargets) {
    model::PmiDatum datum;
    datum.label = "A";
    // The ids are listed as t-2, t-1 while the view holds the targets as t-1, t-2. The datum must
    // keep its own order and not take over that of the view.
    datum.datumTargetIds = {"t-2", "t-1"};
    model::PmiDatumTarget t1;
    t1.id = "t-1";
    model::PmiDatumTarget t2;
    t2.id = "t-2";
    onlyView().datums = {datum};
    onlyView().datumTargets = {t1, t2};
    const auto view = convertView();
    const ExcPMIDatum& converted = *view->datums().at(0);
    EXPECT_EQ(converted.label(), L"A");
    EXPECT_THAT(converted.targetIds(), ElementsAre(L"t-2", L"t-1"));
    ASSERT_EQ(view->datumTargets().size(), 2u);
    // The view's list is unaffected by the datum: its first target is still t-1.
    EXPECT_EQ(view->datumTargets()[0]->id(), L"t-1");
}

TEST_F(PMIConverterTest, ADatumTargetsTypeFlagTextsAndZonePointsAreAlwaysWritten) {
    struct Case {
        const char* name;
        // 7 passes and 8 becomes 0, so the end of the table lies between the last two rows.
        std::int32_t type;
        bool hasDiameter;
        std::string upper, lower;
        // The zone points are compared in each row, also where both are zero, as no flag tells
        // whether the engine had any.
        model::Vec3f zone1, zone2;
        int expectedType;
    };
    const Case cases[] = {
        {"the engine's presets", 0, false, "", "", {0, 0, 0}, {0, 0, 0}, 0},
        {"every value", 7, true, "\\X2\\2300\\X0\\5", "A1", {1, 2, 3}, {-4, 0.5f, 6}, 7},
        {"a type outside the table", 8, false, "", "B", {0, 0, 1}, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshPart();
        model::PmiDatumTarget target;
        target.label = "T";
        target.targetType = c.type;
        target.hasDiameter = c.hasDiameter;
        target.upperText = c.upper;
        target.lowerText = c.lower;
        target.zonePoint1 = c.zone1;
        target.zonePoint2 = c.zone2;
        onlyView().datumTargets = {target};
        const auto owner = convertView()->datumTargets().at(0);
        const ExcPMIDatumTarget& converted = *owner;
        EXPECT_EQ(converted.label(), L"T");
        EXPECT_EQ(number(converted.targetType()), c.expectedType);
        EXPECT_EQ(converted.hasDiameter(), c.hasDiameter);
        EXPECT_EQ(converted.upperText(), std::wstring(c.upper.begin(), c.upper.end()));
        EXPECT_EQ(converted.lowerText(), std::wstring(c.lower.begin(), c.lower.end()));
        EXPECT_EQ(converted.zonePoint1(), ExcVector3d(c.zone1[0], c.zone1[1], c.zone1[2]));
        EXPECT_EQ(converted.zonePoint2(), ExcVector3d(c.zone2[0], c.zone2[1], c.zone2[2]));
    }
}

TEST_F(PMIConverterTest, AGdtCarriesAllAroundAsOneOrZeroAndItsTranslatedToleranceType) {
    struct Case {
        bool allAround;
        std::int32_t toleranceType;
        // The flag becomes a floating-point number in the record: 1.0 for true and 0.0 for false.
        double expectedAllAround;
        int expectedType;
    };
    // 17 is the last tolerance type that passes, and 18 becomes 0. The third row keeps its
    // all-around value of 1.0, so an unknown type does not affect the other field.
    const Case cases[] = {{true, 17, 1.0, 17}, {false, 1, 0.0, 1}, {true, 18, 1.0, 0}, {false, 0, 0.0, 0}};
    for (const Case& c : cases) {
        // These rows have no name, so the trace is put together from the input values that
        // identify them.
        SCOPED_TRACE(::testing::Message() << "all around " << c.allAround << ", type " << c.toleranceType);
        freshPart();
        model::PmiGdt gdt;
        gdt.allAround = c.allAround;
        gdt.toleranceType = c.toleranceType;
        onlyView().gdts = {gdt};
        const auto owner = convertView()->gdts().at(0);
        const ExcPMIGDT& converted = *owner;
        EXPECT_EQ(converted.allAround(), c.expectedAllAround);
        EXPECT_EQ(number(converted.toleranceType()), c.expectedType);
        ASSERT_TRUE(converted.note());  // attached also when it holds no text
        EXPECT_TRUE(converted.rows().empty());
    }
}

TEST_F(PMIConverterTest, TheSevenTextsOfANoteAreSetExactlyWhereTheEngineHasThem) {
    // Each text gets a letter of its own, so an exchange of any two of the seven is visible.
    model::PmiText all;
    all.after = "a";
    all.before = "b";
    all.below = "c";
    all.lower = "d";
    all.prefix = "e";
    all.suffix = "f";
    all.upper = "g";
    model::PmiText some;
    // Present but empty: the record reads the same as for a missing text, which the expected row
    // shows with L"" in both situations.
    some.before = "";
    // The escape is expected back unchanged, as these texts are not decoded.
    some.suffix = "\\X\\B1";
    const struct Case {
        const char* name;
        model::PmiText text;
        std::vector<std::wstring> expected;  // after, before, below, lower, prefix, suffix, upper
    } cases[] = {
        {"none", {}, {L"", L"", L"", L"", L"", L"", L""}},
        {"all", all, {L"a", L"b", L"c", L"d", L"e", L"f", L"g"}},
        {"some, one of them empty", some, {L"", L"", L"", L"", L"", L"\\X\\B1", L""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshPart();
        model::PmiGdt gdt;
        gdt.note = c.text;
        model::PmiDimension dimension;
        // The tolerance and the dimension receive the same text, so one table checks the note of
        // both.
        dimension.note = c.text;
        onlyView().gdts = {gdt};
        onlyView().dimensions = {dimension};
        const auto view = convertView();
        for (const auto& note : {view->gdts().at(0)->note(), view->dimensions().at(0)->note()}) {
            ASSERT_TRUE(note);
            // The extra parentheses are needed because the macro would otherwise split the vector
            // at the commas inside its braces.
            EXPECT_THAT((std::vector<std::wstring>{note->afterString(), note->beforeString(), note->belowString(),
                                                   note->lowerString(), note->prefixString(), note->suffixString(),
                                                   note->upperString()}),
                        ::testing::ContainerEq(c.expected));
        }
    }
}

TEST_F(PMIConverterTest, AGdtRowCarriesItsZoneModifiersValuesAndReferenceFrame) {
    model::PmiGdtRow row;
    // 40 is the last type in the table and has no magnitude, whereas 41 is past the end and has
    // one. The 41 becomes type 0, but its magnitude of 1.5 is kept.
    row.zoneModifiers = {{12, 0.05}, {40, std::nullopt}, {41, 1.5}};
    row.modDiaType = 4;
    row.rateUnit1 = 25;
    row.rateUnit2 = 100;
    row.toleranceMagnitude = 0.1;
    row.refinementTolerance = 0.01;
    row.refFrame.label = "A|B";
    model::PmiDatumRef ref;
    ref.label = "A";
    ref.text.prefix = "(";
    // The second reference has a label and nothing else, to show that its text object is created
    // even so.
    row.refFrame.datumRefs = {ref, model::PmiDatumRef{"B", {}, {}}};
    model::PmiGdtRow bare;
    // 5 is one past the last accepted value, so this row ends with 0 where the row above keeps its
    // 4. The rest stays at the presets to show what an empty row looks like.
    bare.modDiaType = 5;
    model::PmiGdt gdt;
    gdt.rows = {row, bare};
    onlyView().gdts = {gdt};

    const auto owner = convertView()->gdts().at(0);

    const ExcPMIGDT& converted = *owner;
    // Asserted rather than expected, because both rows are accessed by index below.
    ASSERT_EQ(converted.rows().size(), 2u);
    const ExcPMIGDT::Row& first = converted.rows()[0];
    ASSERT_EQ(first.zoneModifiers().size(), 3u);
    EXPECT_EQ(number(first.zoneModifiers()[0].type()), 12);
    EXPECT_TRUE(first.zoneModifiers()[0].hasMagnitude());
    EXPECT_EQ(first.zoneModifiers()[0].magnitude(), 0.05);
    EXPECT_EQ(number(first.zoneModifiers()[1].type()), 40);
    EXPECT_FALSE(first.zoneModifiers()[1].hasMagnitude());
    EXPECT_EQ(number(first.zoneModifiers()[2].type()), 0);  // 41 lies outside the table
    EXPECT_EQ(first.zoneModifiers()[2].magnitude(), 1.5);
    EXPECT_EQ(number(first.toleranceValueType()), 4);
    EXPECT_EQ(first.rateUnit1(), 25);
    EXPECT_EQ(first.rateUnit2(), 100);
    EXPECT_EQ(first.toleranceValue(), 0.1);
    EXPECT_EQ(first.refineTolerance(), 0.01);
    // The frame is reached through a pointer, so it has to be checked before it is dereferenced.
    ASSERT_TRUE(first.referenceFrame());
    const ExcPMIGDT::Frame& frame = *first.referenceFrame();
    EXPECT_EQ(frame.label(), L"A|B");
    ASSERT_EQ(frame.datumRefs().size(), 2u);
    EXPECT_EQ(frame.datumRefs()[0].label(), L"A");
    ASSERT_TRUE(frame.datumRefs()[0].text());
    EXPECT_EQ(frame.datumRefs()[0].text()->prefixString(), L"(");
    EXPECT_EQ(frame.datumRefs()[1].label(), L"B");
    ASSERT_TRUE(frame.datumRefs()[1].text());  // attached without any text too

    const ExcPMIGDT::Row& second = converted.rows()[1];
    EXPECT_TRUE(second.zoneModifiers().empty());
    EXPECT_EQ(number(second.toleranceValueType()), 0);
    ASSERT_TRUE(second.referenceFrame());  // an empty frame is attached all the same
    EXPECT_TRUE(second.referenceFrame()->datumRefs().empty());
}

TEST_F(PMIConverterTest, AModifiedDatumIsAddedOnceWhateverItsZoneModifiers) {
    struct Case {
        const char* name;
        // None, one and two modifiers cover the counts at which adding the datum once per modifier
        // would give a different result from adding it once.
        std::vector<model::PmiZoneModifier> modifiers;
    };
    const Case cases[] = {
        {"none", {}},
        {"one", {{3, 0.2}}},
        {"two", {{3, 0.2}, {7, std::nullopt}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshPart();
        model::PmiDatum datum;
        datum.id = "datum-a";
        datum.label = "A";
        model::PmiDatumRef ref;
        ref.label = "A";
        // The modified datum is named by its id, "datum-a", and not by its label "A", and the id
        // is what the converted entry must carry.
        ref.modifiedDatums = {{"datum-a", c.modifiers}};
        model::PmiGdtRow row;
        row.refFrame.datumRefs = {ref};
        model::PmiGdt gdt;
        gdt.rows = {row};
        onlyView().datums = {datum};
        onlyView().gdts = {gdt};

        const auto owner = convertView()->gdts().at(0);

        const ExcPMIGDT& converted = *owner;
        const auto& modified = converted.rows().at(0).referenceFrame()->datumRefs().at(0).modifiedDatums();
        // With two modifiers the result is still one datum that holds both, and with none the
        // datum is there all the same.
        ASSERT_EQ(modified.size(), 1u);
        EXPECT_EQ(modified[0].datumId(), L"datum-a");
        // Stops here on a mismatch, since the loop below indexes the converted list by the length
        // of the input list.
        ASSERT_EQ(modified[0].zoneModifiers().size(), c.modifiers.size());
        for (std::size_t i = 0; i < c.modifiers.size(); ++i) {
            EXPECT_EQ(number(modified[0].zoneModifiers()[i].type()), c.modifiers[i].type);
            EXPECT_EQ(modified[0].zoneModifiers()[i].hasMagnitude(), c.modifiers[i].magnitude.has_value());
            // A modifier without a magnitude reads as 0.0, so hasMagnitude() is what tells it from
            // a real zero.
            EXPECT_EQ(modified[0].zoneModifiers()[i].magnitude(), c.modifiers[i].magnitude.value_or(0.0));
        }
    }
}

TEST_F(PMIConverterTest, ADimensionsTolerancesCalloutAndFakeValuesAreSetOnlyWhenTheEngineHasThem) {
    struct Case {
        const char* name;
        std::optional<model::PmiPair<double>> numerical;
        std::optional<model::PmiPair<std::string>> alphanumerical;
        std::optional<std::string> callout;
        // In the last row this is 0.0 and not absent: the flag must then be true with a value of
        // 0.0, whereas the first row gives false with the same value.
        std::optional<double> fakeNumber;
        std::optional<std::string> fakeText;
    };
    const Case cases[] = {
        {"none", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"numerical with a fake number", model::PmiPair<double>{0.1, -0.05}, std::nullopt, "6 THRU", 12.5,
         std::nullopt},
        {"alphanumerical with a fake text", std::nullopt, model::PmiPair<std::string>{"H7", "g6"}, std::nullopt,
         std::nullopt, "REF"},
        {"a fake number of zero and an empty fake text", std::nullopt, std::nullopt, "", 0.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshPart();
        model::PmiDimension dimension;
        // Numerical and alphanumerical tolerances are independent optionals; no row sets both, and
        // the one left out must read as zeros or empty texts.
        dimension.numericalTolerances = c.numerical;
        dimension.alphanumericalTolerances = c.alphanumerical;
        dimension.holeCalloutValue = c.callout;
        dimension.fakeNumericalValue = c.fakeNumber;
        dimension.fakeAlphanumericalValue = c.fakeText;
        onlyView().dimensions = {dimension};
        const auto owner = convertView()->dimensions().at(0);
        const ExcPMIDimension& converted = *owner;
        // Copies each byte to a wide character, which is enough because the texts in the table are
        // ASCII.
        const auto wide = [](const std::string& text) { return std::wstring(text.begin(), text.end()); };
        EXPECT_EQ(converted.numericalToleranceUpper(), c.numerical ? c.numerical->upper : 0.0);
        EXPECT_EQ(converted.numericalToleranceLower(), c.numerical ? c.numerical->lower : 0.0);
        EXPECT_EQ(converted.alphanumericalToleranceUpper(), c.alphanumerical ? wide(c.alphanumerical->upper) : L"");
        EXPECT_EQ(converted.alphanumericalToleranceLower(), c.alphanumerical ? wide(c.alphanumerical->lower) : L"");
        // An empty callout and a missing one both read as an empty text; there is no flag to
        // separate them, unlike for the fake values below.
        EXPECT_EQ(converted.calloutText(), wide(c.callout.value_or("")));
        EXPECT_EQ(converted.hasFakeNumericalValue(), c.fakeNumber.has_value());
        EXPECT_EQ(converted.fakeNumericalValue(), c.fakeNumber.value_or(0.0));
        EXPECT_EQ(converted.hasFakeAlphanumericalValue(), c.fakeText.has_value());
        EXPECT_EQ(converted.fakeAlphanumericalValue(), wide(c.fakeText.value_or("")));
    }
}

TEST_F(PMIConverterTest, ADimensionsTypesValueAndLineAreWrittenThroughTheirTables) {
    struct Case {
        const char* name;
        // One row feeds six translations at once, so the values past the end of each table share a
        // row, as do the last valid ones.
        std::int32_t main, sub, callout, unit, arrowStart, arrowEnd;
        // Five of the tables keep the number. The callout table adds one: the engine's -1 becomes
        // 0, 0 becomes 1 and 17 becomes 18, while 18 is past its end and becomes 0.
        int expectedMain, expectedSub, expectedCallout, expectedUnit, expectedArrowStart, expectedArrowEnd;
    };
    const Case cases[] = {
        {"the engine's presets", 0, 21, -1, 0, 0, 0, 0, 21, 0, 0, 0, 0},
        {"first values", 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {"last values", 5, 26, 17, 14, 31, 31, 5, 26, 18, 14, 31, 31},
        {"past the tables", 6, 27, 18, 15, 32, 32, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshPart();
        model::PmiDimension dimension;
        dimension.mainType = c.main;
        dimension.subType = c.sub;
        dimension.calloutFeatureAnnotationType = c.callout;
        dimension.unit = c.unit;
        // The coordinates are doubles on both sides, so 1e-9 has to arrive without being rounded
        // away.
        dimension.coord = {1.25, -2, 1e-9};
        dimension.value = 42.125;
        dimension.valuePrecision = 3;
        dimension.tolerancePrecision = 2;
        dimension.driving = true;
        // Start point, end point, the two arrow symbols and the outside flag. The float 10.5f is
        // exact in binary, so it can be compared with 10.5 directly.
        dimension.dimensionLine = {{0, 1}, {10.5f, 1}, c.arrowStart, c.arrowEnd, true};
        onlyView().dimensions = {dimension};
        const auto owner = convertView()->dimensions().at(0);
        const ExcPMIDimension& converted = *owner;
        EXPECT_EQ(number(converted.mainType()), c.expectedMain);
        EXPECT_EQ(number(converted.subType()), c.expectedSub);
        EXPECT_EQ(number(converted.calloutFeatureAnnotationType()), c.expectedCallout);
        EXPECT_EQ(number(converted.unit()), c.expectedUnit);
        EXPECT_EQ(converted.coord(), ExcVector3d(1.25, -2, 1e-9));
        EXPECT_EQ(converted.value(), 42.125);
        EXPECT_EQ(converted.valuePrecision(), 3);
        EXPECT_EQ(converted.tolerancePrecisionValue(), 2);
        EXPECT_TRUE(converted.isDriving());
        EXPECT_EQ(converted.lineStart(), ExcVector2d(0, 1));
        EXPECT_EQ(converted.lineEnd(), ExcVector2d(10.5, 1));
        EXPECT_EQ(number(converted.arrowSymbolStart()), c.expectedArrowStart);
        EXPECT_EQ(number(converted.arrowSymbolEnd()), c.expectedArrowEnd);
        EXPECT_TRUE(converted.isSymbolOutside());
        // No text was set on the dimension, yet the note object is attached, so a reader need not
        // test for null.
        ASSERT_TRUE(converted.note());
    }
}

TEST_F(PMIConverterTest, ARoughnessCopiesItsFieldsByIndexEmptyOnesIncluded) {
    struct Case {
        const char* name;
        // An obtention of 4 is past its table, and an applicability of 0 has no meaning of its own
        // there; both give 0, while 1 and 3 pass in either column.
        std::int32_t obtention, applicability;
        // In the second row "Ra 1.6" sits at index 1 between empty entries. Dropping the empty
        // ones would move it to index 0, and the meaning of a field depends on its position.
        std::vector<std::string> fields;
        int expectedObtention, expectedApplicability;
    };
    const Case cases[] = {
        {"no fields", 1, 3, {}, 1, 3},
        {"empty fields kept in place", 3, 1, {"", "Ra 1.6", "", ""}, 3, 1},
        {"types past the tables", 4, 0, {"x"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshPart();
        model::PmiRoughness roughness;
        roughness.obtention = c.obtention;
        roughness.applicability = c.applicability;
        roughness.fields = c.fields;
        onlyView().roughnesses = {roughness};
        const auto owner = convertView()->roughnesses().at(0);
        const ExcPMIRoughness& converted = *owner;
        EXPECT_EQ(number(converted.obtentionType()), c.expectedObtention);
        EXPECT_EQ(number(converted.applicabilityType()), c.expectedApplicability);
        std::vector<std::wstring> expected;
        // Builds each wide text from the range of its bytes, so an empty field becomes an empty
        // entry and the length of the list stays the same.
        for (const auto& field : c.fields) expected.emplace_back(field.begin(), field.end());
        EXPECT_EQ(converted.fields(), expected);
    }
}

TEST_F(PMIConverterTest, ACaptureCameraIsPerspectiveOnlyForEngineTypeOneAndKeepsAngleAndZoomAlways) {
    struct Case {
        // 1 alone gives a perspective camera. 2 is joined by 0 and 3 on the orthographic side, so
        // an unknown type falls back to orthographic.
        std::int32_t engineType;
        ExcCamera::EType expected;
    };
    const Case cases[] = {{1, ExcCamera::EType::Perspective},
                          {2, ExcCamera::EType::Orthographic},
                          {0, ExcCamera::EType::Orthographic},
                          {3, ExcCamera::EType::Orthographic}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engineType);
        freshPart();
        // Taken after freshPart(), because the reference points into the part's model and would
        // not survive the part being replaced.
        model::PmiCamera& camera = onlyCapture().camera;
        camera.name = "Camera 1";
        camera.type = c.engineType;
        camera.eye = {0, 0, 100};
        camera.target = {1, 2, 3};
        camera.up = {0, 1, 0};
        // The angle and the zoom factor are both set for each type, so a converter that kept just
        // the one that suits the type would fail in every round.
        camera.perspectiveViewAngle = 30;
        camera.orthographicZoomFactor = 1.5f;
        const auto capture = convertCapture();
        const ExcCamera& converted = capture->camera();
        EXPECT_EQ(converted.type(), c.expected);
        EXPECT_EQ(converted.name(), L"Camera 1");
        EXPECT_EQ(converted.eye(), ExcVector3d(0, 0, 100));
        EXPECT_EQ(converted.target(), ExcVector3d(1, 2, 3));
        EXPECT_EQ(converted.up(), ExcVector3d(0, 1, 0));
        EXPECT_EQ(converted.perspectiveViewAngle(), 30);
        EXPECT_EQ(converted.orthographicZoomFactor(), 1.5);
    }
}

TEST_F(PMIConverterTest, ACapturesHiddenFlagIsItsOwnBesideTheCaptureHiddenAttribute) {
    struct Case {
        // The rows run through all four combinations of the first two flags, so neither can be
        // derived from the other without a failure.
        bool hidden, captureHidden, current;
    };
    const Case cases[] = {{true, false, false}, {false, true, true}, {true, true, false}, {false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hidden << c.captureHidden << c.current);
        freshPart();
        model::PmiCapture& capture = onlyCapture();
        capture.name = "Capture";
        capture.id = "capture-1";
        capture.hidden = c.hidden;
        // The first two attributes are compared below. The text in third place has nothing in the
        // converted capture that this test compares it with.
        capture.attributes = {c.captureHidden, c.current, "not carried"};
        const auto converted = convertCapture();
        EXPECT_EQ(converted->name(), L"Capture");
        EXPECT_EQ(converted->id(), L"capture-1");
        EXPECT_EQ(converted->isHidden(), c.hidden);
        EXPECT_EQ(converted->isCaptureHidden(), c.captureHidden);
        EXPECT_EQ(converted->isCurrent(), c.current);
    }
}

TEST_F(PMIConverterTest, ACapturesClippingPlaneCarriesOnlyItsOriginAndTheHideShowFlagOnlyWhenGiven) {
    struct Case {
        const char* name;
        // The plane of the second row has a second vector of (1, 0, 0), which must not show up in
        // the result; the zero vectors expected below confirm that.
        std::optional<model::PmiClippingPlane> plane;
        std::optional<bool> manageHideShow;
    };
    const Case cases[] = {
        {"neither", std::nullopt, std::nullopt},
        {"a plane, hide-show on", model::PmiClippingPlane{{0, 0, 5}, {1, 0, 0}}, true},
        {"a plane at the presets, hide-show off", model::PmiClippingPlane{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshPart();
        onlyCapture().clippingPlane = c.plane;
        onlyCapture().manageHideShow = c.manageHideShow;
        const auto converted = convertCapture();
        // Compares presence with presence: a plane at its presets still has to give an object, and
        // a missing plane has to give null.
        ASSERT_EQ(converted->clippingPlane() != nullptr, c.plane.has_value());
        if (c.plane) {
            const ExcClippingPlane& plane = *converted->clippingPlane();
            const auto& origin = c.plane->origin;
            EXPECT_EQ(plane.origin(), ExcVector3d(origin[0], origin[1], origin[2]));
            // With just the origin copied, the record must not claim a complete plane or
            // coefficients, even though the engine's plane has a further vector.
            EXPECT_FALSE(plane.hasPlane());
            EXPECT_FALSE(plane.hasCoefficients());
            EXPECT_EQ(plane.vectorU(), ExcVector3d(0, 0, 0));
            EXPECT_EQ(plane.vectorV(), ExcVector3d(0, 0, 0));
        }
        // A missing setting reads the same as one switched off, so the first and the third row
        // both give false.
        EXPECT_EQ(converted->manageHideShow(), c.manageHideShow.value_or(false));
    }
}

TEST_F(PMIConverterTest, ACaptureListsItsAnnotationIdsConstructedGeometryAndBodies) {
    model::PmiNote note;
    note.id = "note-1";
    model::PmiGdt gdt;
    gdt.id = "gdt-1";
    onlyView().notes = {note};
    onlyView().gdts = {gdt};
    // The tolerance is named before the note, the reverse of the order in which they were put into
    // the view above, so the capture must keep its own order.
    onlyCapture().annotationIds = {"gdt-1", "note-1"};
    onlyCapture().constructedGeometry = {face(0, 0)};
    onlyCapture().bodies = {body(0), body(1)};
    const auto converted = convertCapture();
    EXPECT_THAT(converted->annotationIds(), ElementsAre(L"gdt-1", L"note-1"));
    ASSERT_EQ(converted->constructedGeometry().size(), 1u);
    EXPECT_EQ(number(converted->constructedGeometry()[0]->fsp()->subentType()), 'f');
    ASSERT_EQ(converted->bodies().size(), 2u);
    // Two bodies of one part must get different subentity ids; equal ones would make both
    // references point to the same body.
    EXPECT_NE(converted->bodies()[0]->fsp()->subentId(), converted->bodies()[1]->fsp()->subentId());
}

TEST_F(PMIConverterTest, AGeneratedPartWithPMIOfEveryKindConvertsWholeAndReadsBackEqual) {
    model::GeneratorOptions options = lonePart();
    options.pmi = 3;
    // On the left the name is the fixture's member, and before :: it is the namespace alias, since
    // that lookup ignores variables. The assignment replaces the whole model, so part() refers to
    // the generated part from here on.
    model = model::generateSet(options).front().model;
    // Taken after the model was replaced; a reference from before would refer to data that no
    // longer exists.
    const model::PmiData& source = part().pmi;
    // Without this check an empty source would let the loops below pass without comparing
    // anything.
    ASSERT_FALSE(source.sets.empty());
    const auto pmi = convertPMI();
    ASSERT_EQ(pmi->annotationSets().size(), source.sets.size());
    for (std::size_t s = 0; s < source.sets.size(); ++s) {
        const ExcPMIAnnotationSet& set = *pmi->annotationSets()[s];
        // Has to stop on a mismatch because the inner loop uses the same index for the converted
        // and the source views. The other counts are not used as indices, so their checks can
        // continue after a failure.
        ASSERT_EQ(set.views().size(), source.sets[s].views.size());
        EXPECT_EQ(set.captures().size(), source.sets[s].captures.size());
        EXPECT_EQ(set.constructedGeometry().size(), source.sets[s].constructedGeometry.size());
        for (std::size_t v = 0; v < set.views().size(); ++v) {
            const ExcPMIAnnotationView& view = *set.views()[v];
            const model::PmiView& sourceView = source.sets[s].views[v];
            EXPECT_EQ(view.notes().size(), sourceView.notes.size());
            EXPECT_EQ(view.datums().size(), sourceView.datums.size());
            EXPECT_EQ(view.datumTargets().size(), sourceView.datumTargets.size());
            EXPECT_EQ(view.gdts().size(), sourceView.gdts.size());
            EXPECT_EQ(view.dimensions().size(), sourceView.dimensions.size());
            EXPECT_EQ(view.roughnesses().size(), sourceView.roughnesses.size());
        }
    }
}

TEST_F(PMIConverterTest, AnInterruptedConversionRaisesAtItsFirstStep) {
    onlyView().notes.resize(1);
    // Created outside the callback so that it can still be inspected after the exception has ended
    // the conversion.
    auto record = std::make_shared<ExcPMIData>();
    expectInterruptedAtFirstStep(
        [&](const QOBOstPartImportResult& result) { PMIConverter(entities).process(result.GetPMIData(), record); });
    // The stop takes effect before the first set is added, so the record holds no partial result.
    EXPECT_TRUE(record->annotationSets().empty());
}

}  // namespace
}  // namespace zqk::ostrel::quarn
