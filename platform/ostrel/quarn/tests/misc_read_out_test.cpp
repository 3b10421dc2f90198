// The misc read-out: a part's misc data and the property groups of the structure, its
// references and instances, against the generated model they were read from.
#include "ostrel/quarn/input_product_structure.h"
#include "ostrel/quarn/misc_data.h"
#include "ostrel/quarn/part_import_result.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/product_structure_importer.h"
#include "ostrel/quarn/tesk_entity.h"
#include "ostrel/quarn/tesk_part_importer.h"
#include "ostrel/quarn/tesk_system.h"
#include "quarn_test_support.h"
#include "tesk/test_builder.h"

#include <gmock/gmock.h>

namespace {

using namespace quarn_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The iterator comes in by value, so counting leaves the caller's own one where it was. Because an
// iterator starts before its first element, the number of successful Next() calls is the number of
// elements, and an empty list gives 0.
template <class Iterator>
std::size_t countOf(Iterator iterator) {
    std::size_t count = 0;
    while (iterator.Next()) ++count;
    return count;
}

// A generated assembly with misc data of every kind on its parts and property groups on its
// structure, references and instances; the first part imported.
class MiscReadOut : public EngineFolder {
protected:
    void SetUp() override {
        EngineFolder::SetUp();
        // A fatal failure here ends SetUp and GoogleTest skips the test body, but TearDown still
        // runs, then with an m_entities that no import has filled.
        ASSERT_TRUE(m_modeller.ok());
        ostrel::model::GeneratorOptions options;
        options.parts = 2;
        options.depth = 2;
        options.misc = 3;
        options.properties = 2;
        options.meshFaces = 0;
        m_model = ostrel::model::generateSet(options).front().model;
        QOBOstDocument document(wide(writeModel("assembly.vlkproduct", m_model)));
        QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), document, m_structure);
        // This points into m_model, so m_model must not be assigned again or have its parts
        // changed while a test still reads m_misc.
        m_misc = &*m_model.parts.front().misc;
        // The part's document is looked up through its reference id in the imported structure, so
        // the structure import has to come first. The entities go to m_entities, which TearDown
        // releases.
        m_part = QOBOstTeskPartImporter().Import(
            m_structure.GetReferenceFromId(m_model.parts.front().reference).GetDocument(), m_entities);
    }
    void TearDown() override {
        QOBOstTeskSystem::ReleasePartEntities(m_entities);
        EngineFolder::TearDown();
    }

    // Declared first, so it is constructed before the members below and destroyed after them; the
    // entity list and the part result never outlive it.
    tesk::testing::ModellerScope m_modeller;
    ostrel::model::Model m_model;
    const ostrel::model::MiscData* m_misc = nullptr;
    QOBOstInputProductStructure m_structure;
    ENTITY_LIST m_entities;
    QOBOstPartImportResult m_part;
};

TEST_F(MiscReadOut, IteratorsStartBeforeTheFirstElementAndGiveEmptyHandlesOutsideTheirRange) {
    QOBOstMiscData misc = m_part.GetMiscData();
    ASSERT_TRUE(misc.HasData());
    auto layers = misc.GetLayerIterator();
    // Before the first Next() the handle is empty and answers 0, which is also the id of the first
    // real layer. A caller therefore has to go by what Next() returned, not by the id.
    EXPECT_EQ(layers.Current().GetID(), 0);
    std::vector<std::int32_t> ids;
    while (layers.Next()) ids.push_back(layers.Current().GetID());
    EXPECT_THAT(ids, ElementsAre(0, 1, 2));
    // Asking again after the end keeps answering false and does not wrap round to the first layer;
    // Current() then gives an empty handle, whose GetName fails.
    EXPECT_FALSE(layers.Next());
    EXPECT_FALSE(layers.Next());
    QOBOstWString name;
    EXPECT_FALSE(layers.Current().GetName(name));
    // A copy iterates on its own.
    auto wcs = misc.GetWCSIterator();
    ASSERT_TRUE(wcs.Next());
    // The copy is taken while wcs stands on the first of three systems. The copy moves to the
    // second and third and then ends, while wcs can still step to its own second one.
    auto copy = wcs;
    EXPECT_TRUE(copy.Next());
    EXPECT_TRUE(copy.Next());
    EXPECT_FALSE(copy.Next());
    EXPECT_TRUE(wcs.Next());
}

TEST_F(MiscReadOut, EveryKindListsTheFilesElementsInOrder) {
    QOBOstMiscData misc = m_part.GetMiscData();
    // The expected counts come from the generated model and not from fixed numbers, so they follow
    // the generator options. For these seven kinds only the count is compared; the first BIM and
    // user property groups are opened below.
    EXPECT_EQ(countOf(misc.GetUserPropertiesIterator()), m_misc->userProperties.size());
    EXPECT_EQ(countOf(misc.GetWCSIterator()), m_misc->coordinateSystems.size());
    EXPECT_EQ(countOf(misc.GetLayerFilterIterator()), m_misc->layerFilters.size());
    EXPECT_EQ(countOf(misc.GetMaterialsIterator()), m_misc->materials.size());
    EXPECT_EQ(countOf(misc.GetNoteParametersIterator()), m_misc->noteParameters.size());
    EXPECT_EQ(countOf(misc.GetSymmetryIterator()), m_misc->symmetries.size());
    EXPECT_EQ(countOf(misc.GetDisplaySetIterator()), m_misc->displaySets.size());

    auto bim = misc.GetBimPropertiesIterator();
    ASSERT_TRUE(bim.Next());
    EXPECT_EQ(narrow(bim.CurrentBim().GetName()), m_misc->bimProperties[0].name);
    // The nested iterator also starts before its first element, so it needs a Next() of its own
    // although the outer one already stands on a group.
    auto bimProperties = bim.CurrentBim().GetBimPropertyIterator();
    ASSERT_TRUE(bimProperties.Next());
    EXPECT_EQ(narrow(bimProperties.Current().GetUnit()), "m3");
    EXPECT_EQ(static_cast<int>(bimProperties.Current().GetValueType()), 7);

    auto user = misc.GetUserPropertiesIterator();
    ASSERT_TRUE(user.Next());
    auto properties = user.Current().GetPropertyIterator();
    ASSERT_TRUE(properties.Next());
    // Texts arrive as the file has them, escapes left in.
    EXPECT_EQ(narrow(properties.Current().GetValue()), "caf\\X\\E9");
}

TEST_F(MiscReadOut, OptionalGettersLeaveTheirOutValuesAloneWhenTheFileHasNoValue) {
    QOBOstMiscData misc = m_part.GetMiscData();
    auto wcs = misc.GetWCSIterator();
    ASSERT_TRUE(wcs.Next());
    ASSERT_TRUE(wcs.Next());  // the second system has neither axes nor a colour
    // Each out value starts with a number the file is not expected to give, so a getter that wrote
    // something before answering false would show.
    double origin[3] = {7, 7, 7}, x[3] = {7, 7, 7}, y[3] = {7, 7, 7}, z[3] = {7, 7, 7};
    EXPECT_FALSE(wcs.Current().GetAxis(origin, x, y, z));
    EXPECT_THAT(origin, ElementsAre(7, 7, 7));
    std::uint32_t r = 9, g = 9, b = 9, a = 9;
    EXPECT_FALSE(wcs.Current().GetColor(r, g, b, a));
    // The four colour values are checked in one sum: 9 + 9 + 9 + 9 = 36 as long as none of them
    // was written.
    EXPECT_EQ(r + g + b + a, 36u);

    // The iterator above has already moved past the first system, so a new one is taken to reach
    // it.
    auto first = misc.GetWCSIterator();
    ASSERT_TRUE(first.Next());
    EXPECT_TRUE(first.Current().GetColor(r, g, b, a));
    EXPECT_EQ(r, 70000u);  // the engine keeps more than 16 bits

    auto symmetries = misc.GetSymmetryIterator();
    ASSERT_TRUE(symmetries.Next());
    ASSERT_TRUE(symmetries.Next());  // the second has no transform and no linked element
    double matrix[3][3] = {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}};
    double translation[3] = {5, 5, 5};
    EXPECT_FALSE(symmetries.Current().GetTransform(matrix, translation));
    EXPECT_EQ(matrix[1][1], 5);
    QOBOstEntity linked;
    EXPECT_FALSE(symmetries.Current().GetLinkedElement(linked));
    // A default entity has the type Unknown, and the failed getter must leave it so.
    EXPECT_EQ(linked.GetEntityType(), QOBOstEntityType::Unknown);
}

TEST_F(MiscReadOut, AFiltersLayersCarryTheirIdsAndThePartsLayerWhereItHasOne) {
    auto filters = m_part.GetMiscData().GetLayerFilterIterator();
    ASSERT_TRUE(filters.Next());
    QOBOstWString name;
    auto type = static_cast<QOBOstMiscLayerFilterType>(-1);
    // Starts as false so that the true expected below can only come from GetAttributes. The type
    // is passed because the getter fills all three values, but it is not compared.
    bool current = false;
    EXPECT_TRUE(filters.Current().GetAttributes(name, type, current));
    EXPECT_EQ(narrow(name), "filter-0");
    EXPECT_TRUE(current);
    auto layers = filters.Current().GetLayerIterator();
    std::vector<std::int32_t> ids;
    // Filled in step with ids, so the same index in both lists means the same layer: 0 with a
    // name, 7 and 3 without one.
    std::vector<bool> named;
    while (layers.Next()) {
        ids.push_back(layers.Current().GetID());
        named.push_back(layers.Current().GetName(name));
    }
    // The ids keep the order of the filter and are not sorted, and an id stays in the list even
    // when the part has no such layer.
    EXPECT_THAT(ids, ElementsAre(0, 7, 3));
    // Layer 0 is the part's (named); 7 and 3 are not layers of the part.
    EXPECT_THAT(named, ElementsAre(true, false, false));
}

TEST_F(MiscReadOut, MaterialsFillTheCallersUnitObjectWithWhatTheUnitHas) {
    auto materials = m_part.GetMiscData().GetMaterialsIterator();
    ASSERT_TRUE(materials.Next());
    const QOBOstMiscMaterial full = materials.Current();
    double value = 0;
    QOBOstMiscMaterialPropertyPressureUnit yield;
    ASSERT_TRUE(full.GetMaterialYieldStrength(value, yield));
    EXPECT_EQ(value, 2.5e8);
    QOBOstWString text;
    EXPECT_TRUE(yield.GetUnitString(text));
    EXPECT_EQ(narrow(text), "Pa");
    std::int32_t dimension = 0;
    auto mass = static_cast<QOBOstMassUnitType>(0);
    EXPECT_TRUE(yield.GetMassComponent(dimension, mass));
    EXPECT_EQ(dimension, 1);
    auto time = static_cast<QOBOstTimeUnitType>(0);
    // A unit answers for each component separately: this one has a mass component of dimension 1
    // and no time component, and the missing one is reported by false.
    EXPECT_FALSE(yield.GetTimeComponent(dimension, time));
    QOBOstMiscMaterialPropertyThermalExpansionUnit expansion;
    ASSERT_TRUE(full.GetMaterialThermalExpansionCoefficient(value, expansion));
    auto temperature = static_cast<QOBOstTemperatureUnitType>(0);
    EXPECT_FALSE(expansion.GetTemperatureComponent(dimension, temperature));
    // The count covers every listed link, also those that do not resolve. Of the indexes 0, 1 and
    // 2 the middle one fails, and 3 is past the end and fails in the same way, so a loop has to
    // run to the count and not stop at the first false.
    EXPECT_EQ(full.GetLinkedElementsCount(), 3u);
    QOBOstEntity element;
    EXPECT_TRUE(full.GetLinkedElementAt(0, element));
    EXPECT_FALSE(full.GetLinkedElementAt(1, element));
    EXPECT_TRUE(full.GetLinkedElementAt(2, element));
    EXPECT_FALSE(full.GetLinkedElementAt(3, element));

    ASSERT_TRUE(materials.Next());
    const QOBOstMiscMaterial bare = materials.Current();
    EXPECT_FALSE(bare.GetMaterialName(text));
    QOBOstMiscMaterialPropertyDensityUnit density;
    // The bare material has no density, so the 42 must still be there after the failed getter.
    value = 42;
    EXPECT_FALSE(bare.GetMaterialDensity(value, density));
    EXPECT_EQ(value, 42);
    // The ratio has a value but its unit has no text, so the material getter succeeds and only
    // GetUnitString answers false. Unlike the out values above, the text is changed by that
    // failure: "left" becomes empty.
    QOBOstMiscMaterialPropertyDimensionlessUnit ratio;
    ASSERT_TRUE(bare.GetMaterialPoissonsRatio(value, ratio));
    // No unit text: the engine leaves an empty text.
    text = QOBOstWString(L"left");
    EXPECT_FALSE(ratio.GetUnitString(text));
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(MiscReadOut, EntityReferencesResolveAgainstThePartsLiveEntities) {
    auto layers = m_part.GetMiscData().GetLayerIterator();
    std::size_t kernelTargets = 0;
    while (layers.Next()) {
        auto entities = layers.Current().GetLayerEntityIterator();
        ASSERT_TRUE(entities.Next());
        const QOBOstEntity entity = entities.Current();
        // Each layer of the generated part is expected to list exactly one entity.
        EXPECT_FALSE(entities.Next());
        QOBOstTeskEntity tesk;
        // The order of the conditions matters: GetPartEntity fills tesk, and only then can its
        // kernel pointer be compared with null.
        if (entity.GetEntityType() == QOBOstEntityType::Tesk && entity.GetPartEntity(tesk) &&
            tesk.GetTeskEntity() != nullptr)
            ++kernelTargets;
    }
    // A layer may refer to something other than a live kernel entity, so at least one such target
    // is asked for and not one per layer.
    EXPECT_GT(kernelTargets, 0u);
}

TEST_F(MiscReadOut, AMiscDataCountsAsAReadOutWhileItOrAnythingItHandedOutLives) {
    // Taken while m_part is alive. The result is replaced inside the block and the count must
    // still return to this number.
    const std::size_t before = ostrel::testing::liveReadOuts();
    {
        QOBOstMiscMaterialIterator materials;
        {
            QOBOstMiscData misc = m_part.GetMiscData();
            EXPECT_GT(ostrel::testing::liveReadOuts(), before);
            // The iterator is declared outside the inner block, so it outlives the misc data it
            // came from and is then the only thing left holding the read-out.
            materials = misc.GetMaterialsIterator();
        }
        m_part = QOBOstPartImportResult();
        EXPECT_GT(ostrel::testing::liveReadOuts(), before);
        // Both the misc data and the part result are gone by now, yet the first material still
        // answers with its three links.
        ASSERT_TRUE(materials.Next());
        EXPECT_EQ(materials.Current().GetLinkedElementsCount(), 3u);
    }
    // The iterator ended with the block above, and with it the last hold on the read-out.
    EXPECT_EQ(ostrel::testing::liveReadOuts(), before);
}

TEST_F(MiscReadOut, APartWithoutMiscDataAndAnEmptyResultReportNoData) {
    EXPECT_FALSE(QOBOstPartImportResult().GetMiscData().HasData());
    const QOBOstMiscData none;
    EXPECT_FALSE(none.HasData());
    // Iterators taken from empty misc data can be used like others and end at the first Next(), so
    // callers need not ask HasData() before a loop.
    EXPECT_FALSE(none.GetWCSIterator().Next());
    EXPECT_FALSE(none.GetUserPropertiesIterator().Next());
    EXPECT_FALSE(none.GetBimPropertiesIterator().Next());
}

TEST_F(MiscReadOut, TheStructureItsReferencesAndInstancesHandOutTheirGroups) {
    const QOBOstPSReferenceMiscData structureMisc = m_structure.GetMiscData();
    ASSERT_TRUE(structureMisc.HasData());
    EXPECT_EQ(countOf(structureMisc.GetUserPropertiesIterator()), 2u);
    EXPECT_EQ(countOf(structureMisc.GetBimPropertiesIterator()), 1u);

    const QOBOstInputPSInstance root = m_structure.GetRootInstance(0);
    const QOBOstPSInstanceMiscData instanceMisc = root.GetMiscData();
    ASSERT_TRUE(instanceMisc.HasData());
    EXPECT_EQ(narrow(instanceMisc.GetConfigurationName()), "Config-0");
    EXPECT_TRUE(root.GetReference().GetMiscData().HasData());

    // A default structure answers with empty misc data and a default instance misc data with an
    // empty name; neither raises an error. A default reference behaves differently, as the next
    // test shows.
    EXPECT_FALSE(QOBOstInputProductStructure().GetMiscData().HasData());
    EXPECT_EQ(QOBOstPSInstanceMiscData().GetConfigurationName().Length(), 0u);
}

TEST_F(MiscReadOut, TheStructuresMiscGettersFailAsPlanned) {
    // The plan names one call only, so GetRootInstance still works and the failure arrives at
    // GetMiscData.
    ostrel::testing::failCall("QOBOstInputPSInstance::GetMiscData");
    const QOBOstInputPSInstance root = m_structure.GetRootInstance(0);
    EXPECT_EQ(raisedBy([&] { root.GetMiscData(); }).GetErrorId(), ostrel::kInjectedFailureId);
    // The different error id shows that this error comes from the reference being empty and not
    // from the failure planned above.
    EXPECT_EQ(raisedBy([] { QOBOstInputPSReference().GetMiscData(); }).GetErrorId(), ostrel::kInvalidRequestId);
}

}  // namespace
