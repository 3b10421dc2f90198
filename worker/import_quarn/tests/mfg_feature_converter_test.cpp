// A part's manufacturing features converted: the eight feature lists, holes of five kinds
// with their threads, thread features and the three pattern kinds, on a lone part whose
// features each case writes. Every converted record reads back equal from its envelope text.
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

// Each case writes engine-side features into the fixture's part, runs the conversion, and then
// compares the record. The helpers below create what is absent when they are called, so a case
// that calls none of them converts a part without manufacturing data. Cases that loop over
// variants call freshPart() first and take their references again after it.
class MfgFeatureConverterTest : public MechanicalPart {
protected:
    // Calling this is itself a change to the part: the first call creates an empty MfgData, later
    // calls return the same one. The reference points into the part's optional, so it must not be
    // kept once the part or the model is replaced.
    model::MfgData& features() {
        if (!part().manufacturing) part().manufacturing.emplace();
        return *part().manufacturing;
    }
    // A simple hole feature carrying only the pattern of the case.
    model::MfgHoleFeature<model::MfgHole>& onlySimpleHole() {
        // The first call adds one default hole feature and later ones return that same element, so
        // a case can set the pattern type and the pattern data through separate calls. The
        // reference points into the vector and is lost if the list grows afterwards.
        if (features().simpleHoles.empty()) features().simpleHoles.emplace_back();
        return features().simpleHoles.front();
    }
    // Runs a whole conversion on each call, so everything has to be written to the hole before it.
    // A null result means the hole carries no pattern; a missing hole is a different matter and
    // throws from at(0). The returned pointer shares ownership, so the pattern outlives the
    // temporary record it was taken from.
    std::shared_ptr<ExcMfgPattern> convertPattern() { return convertFeatures()->simpleHoles().at(0)->pattern(); }
};

// Neither features() nor onlySimpleHole() is called here, as both would create the data whose
// absence is the point of the case.
TEST_F(MfgFeatureConverterTest, DataWithoutFeaturesHasTheFlagOffAndEveryListEmpty) {
    const auto record = convertFeatures();
    EXPECT_FALSE(record->hasData());
    EXPECT_TRUE(record->simpleHoles().empty());
    EXPECT_TRUE(record->taperHoles().empty());
    EXPECT_TRUE(record->counterBoreHoles().empty());
    EXPECT_TRUE(record->counterSinkHoles().empty());
    EXPECT_TRUE(record->counterDrillHoles().empty());
    EXPECT_TRUE(record->internalThreads().empty());
    EXPECT_TRUE(record->externalThreads().empty());
    EXPECT_TRUE(record->unclassifiedFeatures().empty());
}

TEST_F(MfgFeatureConverterTest, EachKindGoesIntoItsOwnListInTheEnginesOrder) {
    auto& f = features();
    // Neighbouring lists get different lengths (2, 1, 3, 1, 2, 1, 2, 1), so a converter that
    // filled a list from the one beside it would fail on a size. The ids s0 and s1 then show that
    // order within a list is kept.
    f.simpleHoles.resize(2);
    f.simpleHoles[0].id = "s0";
    f.simpleHoles[1].id = "s1";
    f.taperHoles.resize(1);
    f.counterBoreHoles.resize(3);
    f.counterSinkHoles.resize(1);
    f.counterDrillHoles.resize(2);
    f.internalThreads.resize(1);
    f.externalThreads.resize(2);
    f.unclassified.resize(1);
    f.unclassified[0].id = "u0";
    const auto record = convertFeatures();
    EXPECT_TRUE(record->hasData());
    // ASSERT rather than EXPECT, since the next two lines index into the list and a shorter one
    // would be read past its end.
    ASSERT_EQ(record->simpleHoles().size(), 2u);
    EXPECT_EQ(record->simpleHoles()[0]->id(), L"s0");
    EXPECT_EQ(record->simpleHoles()[1]->id(), L"s1");
    EXPECT_EQ(record->taperHoles().size(), 1u);
    EXPECT_EQ(record->counterBoreHoles().size(), 3u);
    EXPECT_EQ(record->counterSinkHoles().size(), 1u);
    EXPECT_EQ(record->counterDrillHoles().size(), 2u);
    EXPECT_EQ(record->internalThreads().size(), 1u);
    EXPECT_EQ(record->externalThreads().size(), 2u);
    ASSERT_EQ(record->unclassifiedFeatures().size(), 1u);
    EXPECT_EQ(record->unclassifiedFeatures()[0]->id(), L"u0");
}

TEST_F(MfgFeatureConverterTest, AFeatureTakesItsIdAndNameOnlyWhenPresentAndConvertsItsLinkedElements) {
    struct Case {
        const char* name;
        std::optional<std::string> id, featureName;
    };
    // The second case leaves both optionals empty and expects empty strings, so on the record an
    // absent id cannot be told from an empty one.
    const Case cases[] = {{"both", "feature-1", "Hole 1"}, {"neither", std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshPart();
        model::MfgFeature feature;
        feature.id = c.id;
        feature.name = c.featureName;
        // A face followed by a body: the two kinds differ, so the 'f' and 'b' checks below prove
        // the order of the links as well as their count.
        feature.linkedElements = {face(0, 2), body(1)};
        features().unclassified = {feature};
        // The record returned by convertFeatures() is a temporary that ends with this statement.
        // The shared pointer copied here keeps the feature alive for the reference on the next
        // line.
        const auto owner = convertFeatures()->unclassifiedFeatures().at(0);
        const ExcMfgFeatureUnclassified& converted = *owner;
        // Builds the expected text by widening character by character, which is right for the
        // plain ASCII ids and names used here but would not decode multi-byte text.
        const auto wide = [](const std::optional<std::string>& text) {
            return text ? std::wstring(text->begin(), text->end()) : std::wstring();
        };
        EXPECT_EQ(converted.id(), wide(c.id));
        EXPECT_EQ(converted.name(), wide(c.featureName));
        ASSERT_EQ(converted.linkedElements().size(), 2u);
        EXPECT_EQ(number(converted.linkedElements()[0]->fsp()->subentType()), 'f');
        EXPECT_EQ(number(converted.linkedElements()[1]->fsp()->subentType()), 'b');
        // No pattern was given to this feature, and the converted one must hold a null pointer,
        // not an empty pattern object.
        EXPECT_FALSE(converted.pattern());
    }
}

TEST_F(MfgFeatureConverterTest, AHoleKeepsTheDefaultsOfWhatTheEngineLacksAndAlwaysWritesItsBottomLimitType) {
    // Optional members are what the engine may lack; the expected members are what the record must
    // then show. The extent is a plain integer and so is present in each case, even when its value
    // has no counterpart in the record's type.
    struct Case {
        const char* name;
        std::optional<double> diameter;
        std::optional<model::Vec3d> center, direction;
        std::int32_t extent;
        double expectedDiameter;
        ExcVector3d expectedCenter, expectedDirection;
        int expectedExtent;
    };
    // Extent 5 is carried through as 5, while 6 lies past the table and becomes 0. The first and
    // third cases differ in the direction: absent it stays (0, 0, 0), but an engine preset of (0,
    // 0, 1) is a present value and must be copied. A converter that took presets for missing
    // values would fail the third.
    const Case cases[] = {
        {"no diameter, an extent outside the table",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         6,
         0,
         {0, 0, 0},
         {0, 0, 0},
         0},
        {"every value", 4.5, model::Vec3d{1, 2, 3}, model::Vec3d{0, 0, -1}, 5, 4.5, {1, 2, 3}, {0, 0, -1}, 5},
        {"the engine's presets",
         std::nullopt,
         model::Vec3d{0, 0, 0},
         model::Vec3d{0, 0, 1},
         0,
         0,
         {0, 0, 0},
         {0, 0, 1},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshPart();
        model::MfgHoleFeature<model::MfgHole>& feature = onlySimpleHole();
        feature.hole.name = "H1";
        feature.hole.primaryDiameter = c.diameter;
        feature.hole.primaryDepth = 12;
        feature.hole.tipAngleDegrees = 118;
        feature.hole.bottomLimitExtentType = c.extent;
        feature.hole.centerPosition = c.center;
        feature.hole.primaryDirection = c.direction;
        const auto converted = convertFeatures()->simpleHoles().at(0);
        ASSERT_TRUE(converted->hole());
        const ExcMfgSimpleHole& hole = *converted->hole();
        EXPECT_EQ(hole.name(), L"H1");
        EXPECT_EQ(hole.primaryDiameter(), c.expectedDiameter);
        // No tolerance is set in these cases, so both must stay at 0 even when the diameter itself
        // is present, as with 4.5 in the second case.
        EXPECT_EQ(hole.primaryDiameterMaxTol(), 0);
        EXPECT_EQ(hole.primaryDiameterMinTol(), 0);
        EXPECT_EQ(hole.primaryDepth(), 12);
        EXPECT_EQ(hole.tipAngleDegrees(), 118);
        EXPECT_EQ(number(hole.bottomLimitExtentType()), c.expectedExtent);
        EXPECT_EQ(hole.center(), c.expectedCenter);
        EXPECT_EQ(hole.direction(), c.expectedDirection);
        // A hole whose threading was never set must give a null thread, which is how a reader of
        // the record tells a plain hole from a threaded one.
        EXPECT_FALSE(hole.holeThread());
    }
}

TEST_F(MfgFeatureConverterTest, AHoleFeatureCarriesItsLimitingAndDefiningGeometry) {
    auto& feature = onlySimpleHole();
    // Two limiting faces against one defining face: the unequal counts would expose the two lists
    // being exchanged.
    feature.topLimiting = {face(0, 0), face(0, 1)};
    feature.defining = {face(1, 0)};
    const auto converted = convertFeatures()->simpleHoles().at(0);
    EXPECT_EQ(converted->limitingGeometry().size(), 2u);
    EXPECT_EQ(converted->definingGeometry().size(), 1u);
}

TEST_F(MfgFeatureConverterTest, AHoleThreadCarriesItsThreadingStandardAndTolerances) {
    struct Case {
        const char* name;
        model::MfgHoleThread thread;
    };
    // The two types sit on the last values that are carried over, orientation 2 and designation
    // system 3. The bare thread below uses the next ones up, 3 and 4, so the pair of cases pins
    // the upper edge of both tables.
    model::MfgHoleThread full;
    full.threadDiameter = 6;
    full.threadDepth = 10;
    full.threadPitch = 1;
    full.threadOrientationType = 2;
    full.threadDesignation = "M6x1";
    full.threadDesignationSystem = 3;
    full.threadStandard = "ISO";
    full.threadDiameterMaximumTolerance = 0.1;
    full.threadDiameterMinimumTolerance = -0.05;
    model::MfgHoleThread bare;
    bare.threadOrientationType = 3;
    bare.threadDesignationSystem = 4;
    for (const Case& c : {Case{"every value", full}, Case{"nothing but types past the tables", bare}}) {
        SCOPED_TRACE(c.name);
        freshPart();
        // Assigning the thread is enough to make the threading present. The bare thread holds no
        // optional value at all, yet the hole must still carry a thread object, which the ASSERT
        // below demands.
        onlySimpleHole().hole.threading = c.thread;
        // The hole is held by its own shared pointer because the record it came from is gone after
        // this statement; the thread reference below depends on it.
        const auto hole = convertFeatures()->simpleHoles().at(0)->hole();
        ASSERT_TRUE(hole->holeThread());
        const ExcMfgHoleThread& thread = *hole->holeThread();
        const model::MfgHoleThread& t = c.thread;
        // Expected values are derived from the case's source thread: a present value must arrive
        // unchanged and an absent one must read as 0 or as empty text. The same checks therefore
        // serve both cases.
        EXPECT_EQ(thread.diameter(), t.threadDiameter.value_or(0));
        EXPECT_EQ(thread.depth(), t.threadDepth.value_or(0));
        EXPECT_EQ(thread.pitch(), t.threadPitch.value_or(0));
        // For the full thread 2 is within the table and is expected back as 2; for the bare one 3
        // is past it and 0 is expected. The designation system below follows the same rule with
        // its limit at 3.
        EXPECT_EQ(number(thread.orientation()), t.threadOrientationType <= 2 ? t.threadOrientationType : 0);
        const std::string designation = t.threadDesignation.value_or("");
        EXPECT_EQ(thread.designation(), std::wstring(designation.begin(), designation.end()));
        EXPECT_EQ(number(thread.designationSystemType()),
                  t.threadDesignationSystem <= 3 ? t.threadDesignationSystem : 0);
        const std::string standard = t.threadStandard.value_or("");
        EXPECT_EQ(thread.standart(), std::wstring(standard.begin(), standard.end()));
        EXPECT_EQ(thread.maximalTolerance(), t.threadDiameterMaximumTolerance.value_or(0));
        EXPECT_EQ(thread.minimalTolerance(), t.threadDiameterMinimumTolerance.value_or(0));
    }
}

TEST_F(MfgFeatureConverterTest, EachHoleKindCarriesItsOwnFieldsWhereTheEngineHasThem) {
    // One record holds all four kinds at once, with different diameters (11, 12, 8) in the three
    // counter holes, so a value read from another kind's list would show up as a wrong number.
    auto& f = features();
    model::MfgHoleFeature<model::MfgTaperHole> taper;
    taper.hole.primaryDiameter = 5;
    taper.hole.taperAngleDegrees = 3.5;
    model::MfgHoleFeature<model::MfgCounterBoreHole> bore;
    bore.hole.counterBoreDiameter = 11;
    bore.hole.counterBoreDiameterMaximumTolerance = 0.2;
    bore.hole.counterBoreDepth = 6.5;  // no minimum tolerance
    model::MfgHoleFeature<model::MfgCounterSinkHole> sink;
    sink.hole.counterSinkDiameter = 12;
    sink.hole.counterSinkDiameterMinimumTolerance = -0.1;
    sink.hole.counterSinkTaperAngleDegrees = 90;
    model::MfgHoleFeature<model::MfgCounterDrillHole> drill;
    drill.hole.counterDrillDiameter = 8;
    drill.hole.counterDrillDiameterMaximumTolerance = 0.3;
    drill.hole.counterDrillDiameterMinimumTolerance = -0.3;
    drill.hole.counterDrillDepth = 4;
    drill.hole.counterDrillSinkDiameter = 9;
    drill.hole.counterDrillTaperAngleDegrees = 60;
    // The empty second element is a default hole with no optional set. It checks that such a hole
    // still gets an entry and a hole object, with its own fields at 0. The counter drill list
    // below does the same.
    f.taperHoles = {taper, {}};
    f.counterBoreHoles = {bore};
    f.counterSinkHoles = {sink};
    f.counterDrillHoles = {drill, {}};
    const auto record = convertFeatures();

    const ExcMfgTaperHole& taperHole = *record->taperHoles().at(0)->hole();
    // The diameter belongs to the fields shared with simple holes, the angle to the taper hole
    // alone; both must reach the same object.
    EXPECT_EQ(taperHole.primaryDiameter(), 5);
    EXPECT_EQ(taperHole.angle(), 3.5);
    EXPECT_EQ(record->taperHoles().at(1)->hole()->angle(), 0);

    const ExcMfgCounterBoreHole& boreHole = *record->counterBoreHoles().at(0)->hole();
    EXPECT_EQ(boreHole.diameter(), 11);
    EXPECT_EQ(boreHole.maximumTolerance(), 0.2);
    // Each tolerance is taken on its own. With 0.2 given as the maximum and no minimum, the
    // minimum reads 0, not -0.2; the counter sink below checks the reverse, with -0.1 as the
    // minimum and 0 as the maximum.
    EXPECT_EQ(boreHole.minimumTolerance(), 0);
    EXPECT_EQ(boreHole.depth(), 6.5);

    const ExcMfgCounterSinkHole& sinkHole = *record->counterSinkHoles().at(0)->hole();
    EXPECT_EQ(sinkHole.diameter(), 12);
    EXPECT_EQ(sinkHole.maximumTolerance(), 0);
    EXPECT_EQ(sinkHole.minimumTolerance(), -0.1);
    EXPECT_EQ(sinkHole.taperAngle(), 90);

    const ExcMfgCounterDrillHole& drillHole = *record->counterDrillHoles().at(0)->hole();
    EXPECT_EQ(drillHole.diameter(), 8);
    EXPECT_EQ(drillHole.maximumTolerance(), 0.3);
    // The sign is kept as the engine gives it, so a minimum tolerance is a negative offset and not
    // a magnitude.
    EXPECT_EQ(drillHole.minimumTolerance(), -0.3);
    EXPECT_EQ(drillHole.depth(), 4);
    EXPECT_EQ(drillHole.sinkDiameter(), 9);
    EXPECT_EQ(drillHole.taperAngle(), 60);
    const ExcMfgCounterDrillHole& bareDrill = *record->counterDrillHoles().at(1)->hole();
    EXPECT_EQ(bareDrill.diameter(), 0);
    EXPECT_EQ(bareDrill.taperAngle(), 0);
}

TEST_F(MfgFeatureConverterTest, AThreadFeatureCarriesItsFeatureFieldsFacesAndSupportOfItsThreadOnly) {
    model::MfgThreadFeature thread;
    thread.id = "thread-1";
    thread.name = "M8";
    thread.linkedElements = {body(0)};
    // The three face lists get two, one and no faces, so each count identifies its list: lateral
    // faces become the side faces, and an empty list stays empty.
    thread.lateralLimiting = {face(0, 0), face(0, 1)};
    thread.topLimiting = {face(0, 2)};
    thread.bottomLimiting = {};
    thread.thread.supportDiameter = 6.8;
    thread.thread.supportDepth = 14;
    thread.thread.threadBottomType = 2;
    model::MfgThreadFeature bare;
    bare.thread.threadBottomType = 4;
    // The same thread goes into both the internal and the external list, which lets one loop hold
    // both to identical expectations. The bare one is added to the internal list alone, at index
    // 1.
    features().internalThreads = {thread, bare};
    features().externalThreads = {thread};
    const auto record = convertFeatures();

    // Internal and external threads are different types, and a braced list in a range-for needs
    // one element type, hence the casts to their common base. The raw pointers stay valid because
    // the local record owns the features throughout the loop.
    for (const ExcMfgFeatureThread* converted :
         {static_cast<const ExcMfgFeatureThread*>(record->internalThreads().at(0).get()),
          static_cast<const ExcMfgFeatureThread*>(record->externalThreads().at(0).get())}) {
        EXPECT_EQ(converted->id(), L"thread-1");
        EXPECT_EQ(converted->name(), L"M8");
        EXPECT_EQ(converted->linkedElements().size(), 1u);
        EXPECT_FALSE(converted->pattern());
        EXPECT_EQ(converted->sideFaces().size(), 2u);
        EXPECT_EQ(converted->topFaces().size(), 1u);
        EXPECT_TRUE(converted->bottomFaces().empty());
        ASSERT_TRUE(converted->thread());
        const ExcMfgThread& t = *converted->thread();
        EXPECT_EQ(t.supportDiameter(), 6.8);
        EXPECT_EQ(t.supportDepth(), 14);
        // Bottom type 2 is carried as it is, in contrast to the 4 of the bare thread, which falls
        // back to 0 further down.
        EXPECT_EQ(number(t.bottomType()), 2);
        // The threading fields of a feature's thread are not carried.
        EXPECT_EQ(t.diameter(), 0);
        EXPECT_EQ(t.depth(), 0);
        EXPECT_EQ(t.pitch(), 0);
        EXPECT_EQ(number(t.orientation()), 0);
        EXPECT_TRUE(t.designation().empty());
        EXPECT_EQ(number(t.designationSystemType()), 0);
    }
    // The thread object exists even though its feature had no support values: missing values lead
    // to zeros, not to a null thread.
    const ExcMfgThread& bareThread = *record->internalThreads().at(1)->thread();
    EXPECT_EQ(bareThread.supportDiameter(), 0);
    EXPECT_EQ(bareThread.supportDepth(), 0);
    EXPECT_EQ(number(bareThread.bottomType()), 0);  // 4 lies outside the table
}

TEST_F(MfgFeatureConverterTest, OnlyPatternTypesTwoToFourCarryAPatternOfTheirKind) {
    struct Case {
        std::int32_t type;
        int expectedKind;  // 0: no pattern
    };
    // Covers both sides of the valid range: 1 just below it and 5 just above it give no pattern,
    // while 2, 3 and 4 give a pattern whose type() is that same number.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 3}, {4, 4}, {5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        freshPart();
        auto& feature = onlySimpleHole();
        feature.patternType = c.type;
        // All three patterns are filled in whatever the type, so the type alone decides the
        // outcome. With type 3, for instance, the rectangular and user-defined data are present as
        // well and must be ignored.
        feature.rectangularPattern.emplace();
        feature.circularPattern.emplace();
        feature.userDefinedPattern.emplace();
        const auto pattern = convertPattern();
        if (c.expectedKind == 0) {
            EXPECT_FALSE(pattern);
        } else {
            ASSERT_TRUE(pattern);
            EXPECT_EQ(pattern->type(), c.expectedKind);
        }
    }
}

TEST_F(MfgFeatureConverterTest, APatternTypeWhoseGetterAnswersFalseCarriesNoPattern) {
    for (std::int32_t type : {2, 3, 4}) {
        SCOPED_TRACE(type);
        freshPart();
        // The reverse of the case above: the type is valid but the matching pattern was never
        // filled. The result must be null, not a pattern with default values.
        onlySimpleHole().patternType = type;
        EXPECT_FALSE(convertPattern());
    }
}

TEST_F(MfgFeatureConverterTest, ARectangularPatternCarriesWhatTheEngineHasAndItsIndexListsOnlyWhenSimplified) {
    model::MfgIndexedInstance a;
    a.index = std::array<std::int32_t, 2>{1, 2};
    // An instance without an index stands between two that have one. It must be left out of the
    // converted list, not written as (0, 0) and not taken as the end of the list.
    model::MfgIndexedInstance noIndex;
    model::MfgIndexedInstance b;
    b.index = std::array<std::int32_t, 2>{3, 4};
    for (bool simplified : {false, true}) {
        SCOPED_TRACE(simplified);
        freshPart();
        auto& feature = onlySimpleHole();
        feature.patternType = 2;
        model::MfgRectangularPattern& pattern = feature.rectangularPattern.emplace();
        pattern.anchorPoint = model::Vec3d{1, 1, 0};
        pattern.alignment = model::MfgRectangularAlignment{{0, 1, 0}, {-1, 0, 0}};
        // The first number of each pair belongs to the primary direction and the second to the
        // secondary: 3 instances at 10 and 2 at 7.5. The values within each pair differ, so an
        // exchange would be noticed.
        pattern.instanceCount = std::array<std::int32_t, 2>{3, 2};
        pattern.instanceSpacing = std::array<double, 2>{10, 7.5};
        pattern.simplified = simplified;
        // The lists are filled in both rounds, simplified or not, so when they come out empty the
        // flag must be the reason.
        pattern.visibleInstances = {a, noIndex, b};
        pattern.deactivatedInstances = {noIndex, b};
        // The cast gives null for a missing pattern as well as for one of another kind, so the
        // ASSERT below covers both failures.
        const auto converted = std::dynamic_pointer_cast<ExcMfgPatternRectangular>(convertPattern());
        ASSERT_TRUE(converted);
        EXPECT_EQ(converted->anchorPoint(), ExcVector3d(1, 1, 0));
        EXPECT_EQ(converted->alignmentPrimaryDirection(), ExcVector3d(0, 1, 0));
        EXPECT_EQ(converted->alignmentSecondaryDirection(), ExcVector3d(-1, 0, 0));
        EXPECT_EQ(converted->primaryInstanceCount(), 3);
        EXPECT_EQ(converted->secondaryInstanceCount(), 2);
        EXPECT_EQ(converted->primarySpacing(), 10);
        EXPECT_EQ(converted->secondarySpacing(), 7.5);
        EXPECT_EQ(converted->isSimplified(), simplified);
        std::vector<std::pair<int, int>> visible, deactivated;
        for (const auto& index : converted->visibleInstances()) visible.emplace_back(index.first(), index.second());
        for (const auto& index : converted->deactivatedInstances())
            deactivated.emplace_back(index.first(), index.second());
        // Of the three visible instances (1, 2), no index, (3, 4), two pairs remain in their
        // order; of the two deactivated ones the first drops out and (3, 4) is left. Without the
        // flag both lists must be empty.
        if (simplified) {
            EXPECT_THAT(visible, ElementsAre(std::pair(1, 2), std::pair(3, 4)));
            EXPECT_THAT(deactivated, ElementsAre(std::pair(3, 4)));
        } else {
            EXPECT_TRUE(visible.empty());
            EXPECT_TRUE(deactivated.empty());
        }
    }
}

TEST_F(MfgFeatureConverterTest, ARectangularPatternWithoutItsOptionalValuesKeepsTheRecordsDefaults) {
    auto& feature = onlySimpleHole();
    feature.patternType = 2;
    // The pattern exists but has nothing in it. Unlike a pattern that was never filled, this still
    // gives a pattern object, and each missing value leaves the record's zero in place.
    feature.rectangularPattern.emplace();
    const auto converted = std::dynamic_pointer_cast<ExcMfgPatternRectangular>(convertPattern());
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->anchorPoint(), ExcVector3d(0, 0, 0));
    EXPECT_EQ(converted->alignmentPrimaryDirection(), ExcVector3d(0, 0, 0));
    EXPECT_EQ(converted->alignmentSecondaryDirection(), ExcVector3d(0, 0, 0));
    EXPECT_EQ(converted->primaryInstanceCount(), 0);
    EXPECT_EQ(converted->primarySpacing(), 0);
    EXPECT_FALSE(converted->baseInstance());
}

TEST_F(MfgFeatureConverterTest, ACircularPatternMapsAlignmentCountsAndSpacingsToItsOwnFields) {
    for (bool simplified : {false, true}) {
        SCOPED_TRACE(simplified);
        freshPart();
        auto& feature = onlySimpleHole();
        feature.patternType = 3;
        model::MfgCircularPattern& pattern = feature.circularPattern.emplace();
        // The alignment holds the centre first and then the axis. The centre must go to
        // centerOfRotation and leave the anchor point alone, which was not set and so is expected
        // at (0, 0, 0).
        pattern.alignment = model::MfgCircularAlignment{{5, 5, 0}, {0, 0, -1}};
        // Counts and spacings are ordered axial first, then radial: six instances 60 degrees
        // apart, which fill a full turn of 360, in one ring. The second spacing, 12.5, is a
        // distance and not an angle.
        pattern.instanceCount = std::array<std::int32_t, 2>{6, 1};
        pattern.instanceSpacing = std::array<double, 2>{60, 12.5};
        pattern.fixedRotationOrientation = true;
        pattern.simplified = simplified;
        // One instance serves both lists, so each must hold exactly one entry when the pattern is
        // simplified and none otherwise, as with the rectangular pattern.
        model::MfgIndexedInstance instance;
        instance.index = std::array<std::int32_t, 2>{2, 0};
        pattern.visibleInstances = {instance};
        pattern.deactivatedInstances = {instance};
        const auto converted = std::dynamic_pointer_cast<ExcMfgPatternCircular>(convertPattern());
        ASSERT_TRUE(converted);
        EXPECT_EQ(converted->anchorPoint(), ExcVector3d(0, 0, 0));
        EXPECT_EQ(converted->centerOfRotation(), ExcVector3d(5, 5, 0));
        EXPECT_EQ(converted->axisOfRotation(), ExcVector3d(0, 0, -1));
        EXPECT_EQ(converted->axialInstanceCount(), 6);
        EXPECT_EQ(converted->radialInstanceCount(), 1);
        EXPECT_EQ(converted->axialDistanceDegrees(), 60);
        EXPECT_EQ(converted->radialDistance(), 12.5);
        EXPECT_TRUE(converted->isFixedRotationOrientation());
        EXPECT_EQ(converted->isSimplified(), simplified);
        EXPECT_EQ(converted->visibleInstances().size(), simplified ? 1u : 0u);
        EXPECT_EQ(converted->deactivatedInstances().size(), simplified ? 1u : 0u);
    }
}

TEST_F(MfgFeatureConverterTest, AUserDefinedPatternListsThePositionsItsInstancesHaveInOrder) {
    model::MfgPositionedInstance first;
    first.position = model::Vec3d{1, 0, 0};
    // An instance without a position has no place to list and is skipped; it must not turn into a
    // point at the origin.
    model::MfgPositionedInstance unplaced;
    model::MfgPositionedInstance second;
    second.position = model::Vec3d{0, 2, 0};
    auto& feature = onlySimpleHole();
    feature.patternType = 4;
    model::MfgUserDefinedPattern& pattern = feature.userDefinedPattern.emplace();
    pattern.anchorPoint = model::Vec3d{0, 0, 3};
    pattern.instances = {first, unplaced, second};
    // The deactivated list runs in the opposite order to the instances, with the unplaced one in
    // front. The expected (0, 2, 0), (1, 0, 0) shows that the engine's order is kept and that the
    // positions are not sorted.
    pattern.deactivatedInstances = {unplaced, second, first};
    const auto converted = std::dynamic_pointer_cast<ExcMfgPatternUserDefined>(convertPattern());
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->anchorPoint(), ExcVector3d(0, 0, 3));
    EXPECT_THAT(converted->instancePositions(), ElementsAre(ExcVector3d(1, 0, 0), ExcVector3d(0, 2, 0)));
    EXPECT_THAT(converted->deactivatedPositions(), ElementsAre(ExcVector3d(0, 2, 0), ExcVector3d(1, 0, 0)));
}

TEST_F(MfgFeatureConverterTest, APatternsBaseInstanceIsAttachedOnlyWhenTheEngineHasOne) {
    model::MfgPatternInstance base;
    base.baseInstance = true;
    // One limiting face and two defining ones, so that the two counts checked at the end cannot be
    // confused.
    base.topLimiting = {face(0, 0)};
    base.defining = {face(0, 1), face(0, 2)};
    for (std::int32_t type : {2, 3, 4}) {
        for (bool present : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "type " << type << ", base " << present);
            freshPart();
            auto& feature = onlySimpleHole();
            feature.patternType = type;
            std::optional<model::MfgPatternInstance> instance;
            if (present) instance = base;
            // The pattern is filled in both rounds and its base instance alone varies. An empty
            // optional assigned here leaves the pattern without a base, which must give a null
            // pointer on the record but still a pattern.
            if (type == 2) feature.rectangularPattern.emplace().baseInstance = instance;
            if (type == 3) feature.circularPattern.emplace().baseInstance = instance;
            if (type == 4) feature.userDefinedPattern.emplace().baseInstance = instance;
            const auto pattern = convertPattern();
            ASSERT_TRUE(pattern);
            // The comparison turns the pointer into a flag and checks presence and absence in one
            // line. It has to be an ASSERT, as the lines after the continue dereference the base
            // instance.
            ASSERT_EQ(pattern->baseInstance() != nullptr, present);
            if (!present) continue;
            EXPECT_TRUE(pattern->baseInstance()->isBaseInstance());
            EXPECT_EQ(pattern->baseInstance()->limiting().size(), 1u);
            EXPECT_EQ(pattern->baseInstance()->defining().size(), 2u);
        }
    }
}

TEST_F(MfgFeatureConverterTest, AGeneratedPartWithFeaturesOfEveryKindConvertsWholeAndReadsBackEqual) {
    model::GeneratorOptions options = lonePart();
    options.features = 3;
    // The name on the left is the fixture's model, while the one before the double colon is the
    // namespace alias; lookup before :: ignores variables, so the two do not clash. The whole
    // model is replaced, so a reference taken from the earlier one would no longer be valid.
    model = model::generateSet(options).front().model;
    ASSERT_TRUE(part().manufacturing);
    // The source lists give the expected sizes, so the case does not depend on how many features
    // of a kind the generator makes. It checks that nothing is dropped or added in a list; the
    // cases above check the values.
    const model::MfgData& source = *part().manufacturing;
    const auto record = convertFeatures();
    EXPECT_TRUE(record->hasData());
    EXPECT_EQ(record->simpleHoles().size(), source.simpleHoles.size());
    EXPECT_EQ(record->taperHoles().size(), source.taperHoles.size());
    EXPECT_EQ(record->counterBoreHoles().size(), source.counterBoreHoles.size());
    EXPECT_EQ(record->counterSinkHoles().size(), source.counterSinkHoles.size());
    EXPECT_EQ(record->counterDrillHoles().size(), source.counterDrillHoles.size());
    EXPECT_EQ(record->internalThreads().size(), source.internalThreads.size());
    EXPECT_EQ(record->externalThreads().size(), source.externalThreads.size());
    EXPECT_EQ(record->unclassifiedFeatures().size(), source.unclassified.size());
}

TEST_F(MfgFeatureConverterTest, AnInterruptedConversionRaisesAtItsFirstStep) {
    // The hole gives the converter something to convert. Without it the final check would prove
    // nothing, because a part without features leaves the flag off even when the conversion runs
    // to its end.
    features().simpleHoles.resize(1);
    // The record is made here and handed to the converter, so it can still be looked at after the
    // conversion has been broken off by the exception.
    auto record = std::make_shared<ExcMfgData>();
    expectInterruptedAtFirstStep([&](const QOBOstPartImportResult& result) {
        MfgFeatureConverter(entities).process(result.GetManufacturingData(), record);
    });
    // The flag must not be raised before the first point at which an interruption is noticed;
    // otherwise a broken-off record would claim to have data.
    EXPECT_FALSE(record->hasData());
}

}  // namespace
}  // namespace zqk::ostrel::quarn
