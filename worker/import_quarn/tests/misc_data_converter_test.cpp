// A part's misc data converted: property groups, coordinate systems, layers, layer filters,
// note parameters, symmetries and display sets, on generated parts with every misc kind.
#include "misc_part.h"

#include <gmock/gmock.h>

#include <utility>
#include <vector>

namespace zqk::ostrel::quarn {
namespace {

using ::testing::ElementsAre;
using testing::MiscPart;

using GroupKey = std::pair<std::wstring, bool>;

// Each test edits the model of a generated assembly through partMisc(), then calls convert(),
// which writes the model to disk, has the engine import the first part and runs the converter on
// its misc data. Edits therefore have to come before convert(), as later ones miss the file. SetUp
// generates four entries per kind and switches the misc-data wish on, so a test that needs an
// exact set of groups resizes or clears the lists first. The record comes back as a shared pointer
// that may be null, and the references taken from it live as long as that pointer.
std::vector<GroupKey> groupsOf(const ExcMiscData& misc) {
    std::vector<GroupKey> groups;
    for (const auto& group : misc.groups()) groups.emplace_back(group->name(), group->isBim());
    return groups;
}

// Dereferences begin() without a check, so the group must hold at least one property; the result
// is a reference into the group and dies with it.
const ExcMiscProperty& firstProperty(const ExcMiscPropertiesGroup& group) { return *group.properties().begin(); }

using MiscDataConverter = MiscPart;

TEST_F(MiscDataConverter, TwoUserGroupsAndABimGroupGiveThreeGroupsUserBeforeBimInTheLibrarysOrder) {
    // Shrinking drops the generated groups after the second and leaves the names of the first two
    // as the generator made them.
    partMisc().userProperties.resize(2);  // "user-0", "user-1"
    partMisc().bimProperties.resize(1);
    // The BIM group takes the name of a user group on purpose: both must survive, and with equal
    // names the user group (false) sorts before the BIM one (true).
    partMisc().bimProperties[0].name = "user-1";
    const auto record = convert();
    // A null record would crash the lines below, so the test stops here instead of merely noting
    // the failure.
    ASSERT_TRUE(record);
    EXPECT_THAT(groupsOf(record->miscData()),
                ElementsAre(GroupKey{L"user-0", false}, GroupKey{L"user-1", false}, GroupKey{L"user-1", true}));
}

TEST_F(MiscDataConverter, EscapesAreDecodedInPropertyValuesOnly) {
    auto& user = partMisc().userProperties;
    user.resize(1);
    user[0].name = "G\\X\\E9";
    user[0].properties = {{"N\\X\\E9", 1, "caf\\X\\E9 \\X2\\00C4\\X0\\"}};
    auto& bim = partMisc().bimProperties;
    bim.resize(1);
    bim[0].name = "B\\X\\E9";
    bim[0].properties = {{"area\\X\\E9", 2, "12\\X\\B2", "m\\X\\B2", 3}};
    const auto record = convert();
    ASSERT_TRUE(record);
    const auto& groups = record->miscData().groups();
    // Guards the two dereferences below, which need both begin() and its successor to exist.
    ASSERT_EQ(groups.size(), 2u);
    // The BIM group comes first here because its name starts with B and the user group's with G:
    // the name decides the order, and the user/BIM flag matters between equal names.
    const ExcMiscPropertiesGroup& bimGroup = **groups.begin();
    const ExcMiscPropertiesGroup& userGroup = **std::next(groups.begin());
    EXPECT_EQ(userGroup.name(), L"G\\X\\E9");
    EXPECT_EQ(firstProperty(userGroup).name(), L"N\\X\\E9");
    EXPECT_EQ(firstProperty(userGroup).value(), L"caf\u00e9 \u00c4");
    EXPECT_EQ(bimGroup.name(), L"B\\X\\E9");
    EXPECT_EQ(firstProperty(bimGroup).name(), L"area\\X\\E9");
    // The unit holds the same escape as the value, m\X\B2 against 12\X\B2, yet the unit stays raw
    // and the value becomes 12².
    EXPECT_EQ(firstProperty(bimGroup).unit(), L"m\\X\\B2");
    EXPECT_EQ(firstProperty(bimGroup).value(), L"12\u00b2");
    EXPECT_EQ(firstProperty(bimGroup).type(), ExcMiscProperty::EType{2});
    EXPECT_EQ(firstProperty(bimGroup).valueType(), ExcMiscProperty::EValueType{3});
}

TEST_F(MiscDataConverter, ANoteParameterKeepsItsEngineTypeAndRawTextWhileAUserPropertyTranslatesIt) {
    partMisc().userProperties.resize(1);
    // The same triple goes into a user property and a note parameter, so any difference in the
    // results comes from the two conversion paths: type 9 becomes 0 in the first and stays 9 in
    // the second.
    partMisc().userProperties[0].properties = {{"p", 9, "a\\X\\E9"}};
    // Without BIM groups, the first group of the record is certain to be the user group.
    partMisc().bimProperties.clear();
    partMisc().noteParameters.resize(1);
    partMisc().noteParameters[0].parameters = {{"p", 9, "a\\X\\E9"}};
    const auto record = convert();
    ASSERT_TRUE(record);
    const ExcMiscProperty& user = firstProperty(**record->miscData().groups().begin());
    EXPECT_EQ(user.type(), ExcMiscProperty::EType{0});
    ASSERT_EQ(record->noteParameters().size(), 1u);
    const ExcMiscNoteParameters& notes = *record->noteParameters()[0];
    EXPECT_EQ(notes.name(), L"notes-0");
    // The name sits on the note-parameter record itself; the property group nested in it stays
    // unnamed and is not marked as BIM.
    EXPECT_TRUE(notes.properties().name().empty());
    EXPECT_FALSE(notes.properties().isBim());
    EXPECT_EQ(firstProperty(notes.properties()).type(), ExcMiscProperty::EType{9});
    EXPECT_EQ(firstProperty(notes.properties()).value(), L"a\\X\\E9");
}

TEST_F(MiscDataConverter, AWcsWithoutAxesKeepsZeroVectorsAndItsColourKeepsTheLow16Bits) {
    // The generator's first system has axes and a colour of R 70000; the second neither.
    partMisc().coordinateSystems[0].axis->origin = {1, 2, 3};
    const auto record = convert();
    ASSERT_TRUE(record);
    const auto& systems = record->worldCoordinateSystems();
    ASSERT_EQ(systems.size(), 4u);
    const ExcMiscWCS& withAxes = *systems[0];
    EXPECT_EQ(withAxes.origin(), ExcVector3d(1, 2, 3));
    EXPECT_EQ(withAxes.x(), ExcVector3d(1, 0, 0));
    EXPECT_EQ(withAxes.z(), ExcVector3d(0, 0, 1));
    EXPECT_TRUE(withAxes.color().hasRGB());
    EXPECT_TRUE(withAxes.color().hasAlpha());
    // 70000 does not fit into 16 bits: 70000 - 65536 = 4464 is what remains after the mask.
    EXPECT_EQ(withAxes.color()[0], 70000 & 0xFFFF);
    EXPECT_EQ(withAxes.color()[3], 4);
    EXPECT_TRUE(withAxes.isActive());
    EXPECT_EQ(withAxes.id(), L"wcs-0");
    EXPECT_EQ(withAxes.name(), L"WCS 0");
    EXPECT_TRUE(withAxes.isShown());

    const ExcMiscWCS& bare = *systems[1];
    // All four vectors are checked, since a system without axes has to read as zeros and not as
    // default unit axes.
    for (const ExcVector3d& v : {bare.origin(), bare.x(), bare.y(), bare.z()}) EXPECT_EQ(v, ExcVector3d(0, 0, 0));
    EXPECT_FALSE(bare.color().hasRGB());
    EXPECT_FALSE(bare.color().hasAlpha());
    // The layer id is carried over even though this system has neither axes nor colour.
    EXPECT_EQ(bare.layerId(), 1);
}

TEST_F(MiscDataConverter, EveryLayerGetsAColourWhoseFlagsTellWhatTheEngineReported) {
    auto& layers = partMisc().layers;
    // Clearing both values gives a layer with no colour information at all, a combination the
    // other rows of the table do not have.
    layers[2].rgb.reset();
    layers[2].alpha.reset();
    const auto record = convert();
    ASSERT_TRUE(record);
    ASSERT_EQ(record->layers().size(), 4u);
    struct Expected {
        bool rgb;
        bool alpha;
        bool named;
    };
    // Row i belongs to layer i: layer 0 reports alpha alone, 1 and 3 RGB alone, and 2 nothing
    // after the resets above. Layers 0 and 2 are named.
    const Expected expected[] = {{false, true, true}, {true, false, false}, {false, false, true}, {true, false, false}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ExcMiscLayer& layer = *record->layers()[i];
        EXPECT_EQ(layer.id(), static_cast<std::int32_t>(i));
        EXPECT_EQ(layer.color().hasRGB(), expected[i].rgb);
        EXPECT_EQ(layer.color().hasAlpha(), expected[i].alpha);
        EXPECT_EQ(!layer.name().empty(), expected[i].named);
        EXPECT_EQ(layer.isCurrent(), i == 0);
        EXPECT_EQ(layer.entities().size(), 1u);
    }
    // Index 2 is the third RGB component and index 3 the alpha, so each value is read from a layer
    // whose matching flag is set.
    EXPECT_EQ(record->layers()[1]->color()[2], 3);
    EXPECT_EQ(record->layers()[0]->color()[3], 255);
}

TEST_F(MiscDataConverter, ALayerFilterListsTheIdsOfItsLayersInTheEnginesOrder) {
    partMisc().layerFilters[1].type = 2;
    const auto record = convert();
    ASSERT_TRUE(record);
    ASSERT_EQ(record->layerFilters().size(), 4u);
    const ExcMiscLayerFilter& filter = *record->layerFilters()[1];
    EXPECT_EQ(filter.name(), L"filter-1");
    EXPECT_EQ(filter.type(), ExcMiscLayerFilter::EType{2});
    EXPECT_FALSE(filter.isCurrent());
    // The ids are neither ascending nor descending, so a converter that sorted them would fail
    // here.
    EXPECT_THAT(filter.layerIds(), ElementsAre(1, 7, 3));
    // Type 3 lies outside the table and becomes 0.
    EXPECT_EQ(record->layerFilters()[3]->type(), ExcMiscLayerFilter::EType{0});
}

TEST_F(MiscDataConverter, SymmetryModesOtherThanOneAndTwoBecomeZero) {
    const std::vector<std::pair<std::int32_t, ExcMiscSymmetry::ETransformMode>> cases = {
        {0, ExcMiscSymmetry::ETransformMode::None},
        {1, ExcMiscSymmetry::ETransformMode::First},
        {2, ExcMiscSymmetry::ETransformMode::Second},
        {3, ExcMiscSymmetry::ETransformMode::None}};
    // Case i overwrites generated symmetry i, so the table may not have more rows than the four
    // symmetries the fixture generates.
    for (std::size_t i = 0; i < cases.size(); ++i) partMisc().symmetries[i].transformMode = cases[i].first;
    const auto record = convert();
    ASSERT_TRUE(record);
    ASSERT_EQ(record->symmetries().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        EXPECT_EQ(record->symmetries()[i]->transformMode(), cases[i].second);
    }
    // The first symmetry has a transform and a linked element, the second neither.
    const ExcMiscSymmetry& placed = *record->symmetries()[0];
    EXPECT_EQ(placed.transformation().affine()[0], ExcVector3d(0, 1, 0));
    EXPECT_EQ(placed.transformation().affine()[2], ExcVector3d(0, 0, -1));
    EXPECT_EQ(placed.transformation().translation(), ExcVector3d(0, 0, 5));
    EXPECT_TRUE(placed.linkedEntity());
    const ExcMiscSymmetry& bare = *record->symmetries()[1];
    // Without a transform the matrix equals a default-constructed one, which is what the record
    // starts with.
    EXPECT_EQ(bare.transformation().affine(), ExcMatrix3d());
    EXPECT_FALSE(bare.linkedEntity());
}

TEST_F(MiscDataConverter, DisplaySetsCarryTheirNameFlagAndOneEntityPerEngineEntity) {
    const auto record = convert();
    ASSERT_TRUE(record);
    ASSERT_EQ(record->displaySets().size(), 4u);
    EXPECT_EQ(record->displaySets()[0]->name(), L"set-0");
    EXPECT_TRUE(record->displaySets()[0]->isActive());
    EXPECT_FALSE(record->displaySets()[1]->isActive());
    for (const auto& set : record->displaySets()) EXPECT_EQ(set->entities().size(), 2u);
}

TEST_F(MiscDataConverter, WithoutTheMiscDataWishAPartGetsEveryKindButNoPropertyGroups) {
    // Overrides the true set by SetUp, and has to precede convert() because the importer consults
    // the wish while it converts.
    importer.setMiscData(false);
    const auto record = convert();
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->miscData().isEmpty());
    EXPECT_EQ(record->worldCoordinateSystems().size(), 4u);
    EXPECT_EQ(record->layers().size(), 4u);
    EXPECT_EQ(record->layerFilters().size(), 4u);
    EXPECT_EQ(record->materials().size(), 4u);
    EXPECT_EQ(record->noteParameters().size(), 4u);
    EXPECT_EQ(record->symmetries().size(), 4u);
    EXPECT_EQ(record->displaySets().size(), 4u);
}

TEST_F(MiscDataConverter, WithTheWishThePartsGroupsComeBesideEveryKind) {
    const auto record = convert();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->miscData().groups().size(), 8u);  // four user and four BIM groups
    EXPECT_EQ(record->materials().size(), 4u);
}

TEST_F(MiscDataConverter, APartWithoutMiscDataLeavesTheCallerANullRecord) {
    // From here on partMisc() must not be called, as it dereferences the value just cleared.
    model.parts.front().misc.reset();
    // The converter clears the shared pointer that convert() hands it, so the caller sees null
    // rather than an empty record.
    EXPECT_EQ(convert(), nullptr);
}

TEST_F(MiscDataConverter, AnInterruptionEndsTheConversionAtItsFirstStep) {
    // The import runs before the stop is requested, so the exception can come only from the
    // conversion. The overload that takes misc data exists for this split.
    const QOBOstMiscData misc = importMisc();
    task.application.requestStop();
    EXPECT_THROW(convert(misc), mp::InterruptedException);
}

}  // namespace
}  // namespace zqk::ostrel::quarn
