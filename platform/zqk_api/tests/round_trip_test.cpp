// Every exchange class the envelope factory knows goes through the envelope text and comes
// back with the same content, all fields set to non-default values.
#include "zqk_api/exc/records.h"
#include "zqk_api/exchange_object_factory.h"
#include "zqk_api/exchange_object_wrapper.h"
#include "zqk_api/envelope_text.h"
#include "zqk_api/testing/record_filler.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zqk {
namespace {

JsonDocument parsed(const std::wstring& text) {
    JsonDocument document;
    parseJson(text, document);
    return document;
}

class RoundTripTest : public ::testing::TestWithParam<std::wstring> {};

// A class registered with the factory but unknown to the filler fails here, so a new record
// cannot go without a round trip.
TEST(RecordWalkTest, EveryFactoryClassHasAFilledRoundTrip) {
    const auto registered = ExchangeObjectFactory::instance().classNames();
    ASSERT_FALSE(registered.empty());
    for (const auto& name : registered) {
        EXPECT_NE(testing::makeFilledObject(name), nullptr)
            << "no filled round trip for " << std::string(name.begin(), name.end());
    }
    EXPECT_EQ(registered, testing::filledClassNames());
}

TEST_P(RoundTripTest, FilledRecordComesBackEqual) {
    const std::wstring name = GetParam();
    auto original = testing::makeFilledObject(name);
    ASSERT_NE(original, nullptr);
    const std::wstring text = envelopeText(original);

    for (bool delayed : {false, true}) {
        auto copy = readEnvelope(text, delayed);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->objectName(), name);
        if (delayed && copy->supportsDelayedLoading()) {
            EXPECT_FALSE(copy->isLoaded());
            copy->load();
        }
        EXPECT_EQ(envelopeText(copy), text) << "delayed loading " << delayed;
        EXPECT_EQ(envelopeText(copy->clone()), text);
    }
}

// Every member of the payload differs from the default record's, so the round trip above
// compares real values, not defaults on both sides.
TEST_P(RoundTripTest, FilledRecordSetsEveryMember) {
    const std::wstring name = GetParam();
    const JsonDocument filled = parsed(envelopeText(testing::makeFilledObject(name)));
    const JsonDocument fresh = parsed(envelopeText(ExchangeObjectFactory::instance().create(name)));
    const JsonValue& filledData = filled[L"data"];
    const JsonValue& freshData = fresh[L"data"];
    ASSERT_TRUE(freshData.IsObject());
    for (auto it = freshData.MemberBegin(); it != freshData.MemberEnd(); ++it) {
        const std::wstring key(it->name.GetString());
        ASSERT_TRUE(filledData.HasMember(it->name)) << std::string(key.begin(), key.end());
        EXPECT_NE(filledData[it->name], it->value)
            << "member left at its default: " << std::string(key.begin(), key.end());
    }
}

INSTANTIATE_TEST_SUITE_P(AllClasses, RoundTripTest, ::testing::ValuesIn(testing::filledClassNames()),
                         [](const ::testing::TestParamInfo<std::wstring>& info) {
                             return std::string(info.param.begin(), info.param.end());
                         });

// Spot checks that the JSON form carries values into the right fields (the text comparison
// alone would also pass for a reader that mixed two fields of the same type).
TEST(RoundTripValuesTest, StructureFieldsArriveInTheirPlaces) {
    auto structure = std::make_shared<ExcProductStructure>();
    structure->setProductName(L"Gear box");
    structure->setUnits(ELengthUnitType::Millimetre);
    auto block = std::make_shared<ExcBlock>();
    block->setId(4000000000ULL * 4);
    block->setName(L"Shaft");
    block->setStorageName(L"shaft.prt");
    auto reference = std::make_shared<ExcBlockReference>();
    reference->setBlockId(block->id());
    reference->setName(L"Shaft-1");
    reference->transformation().translation().set(1.0, -2.5, 3.0);
    reference->color()[2] = 65535;
    reference->color().setHasRGB(true);
    structure->addBlock(block);
    structure->addRootBlockReference(reference);

    auto copy = std::dynamic_pointer_cast<ExcProductStructure>(readEnvelope(envelopeText(structure), false));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->productName(), L"Gear box");
    EXPECT_EQ(copy->units(), ELengthUnitType::Millimetre);
    ASSERT_NE(copy->getBlockById(16000000000ULL), nullptr);
    EXPECT_EQ(copy->getBlockById(16000000000ULL)->storageName(), L"shaft.prt");
    ASSERT_EQ(copy->rootBlockReferences().size(), 1u);
    const auto& ref = *copy->rootBlockReferences()[0];
    EXPECT_EQ(ref.name(), L"Shaft-1");
    EXPECT_EQ(ref.transformation().translation(), ExcVector3d(1.0, -2.5, 3.0));
    EXPECT_EQ(ref.transformation().affine(), ExcMatrix3d());
    EXPECT_EQ(ref.color()[2], 65535);
    EXPECT_TRUE(ref.color().hasRGB());
    EXPECT_FALSE(ref.color().hasAlpha());
}

// A progress report as the importers build it: value, maximum and stage text each arrive
// in their own field.
TEST(RoundTripValuesTest, ProgressReportArrivesWhole) {
    auto progress = std::make_shared<ExcProgress>();
    progress->setProgress(37);
    progress->setProgressMax(250);
    progress->setStage(L"Importing parts");

    auto copy = std::dynamic_pointer_cast<ExcProgress>(readEnvelope(envelopeText(progress), false));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->progress(), 37);
    EXPECT_EQ(copy->progressMax(), 250);
    EXPECT_EQ(copy->stage(), L"Importing parts");
}

TEST(RoundTripValuesTest, PatternKeepsItsKindThroughTheEnvelope) {
    auto data = std::make_shared<ExcBlockMechanicalData>();
    auto mfg = std::make_shared<ExcMfgData>();
    for (std::shared_ptr<ExcMfgPattern> pattern :
         {std::shared_ptr<ExcMfgPattern>(std::make_shared<ExcMfgPatternRectangular>()),
          std::shared_ptr<ExcMfgPattern>(std::make_shared<ExcMfgPatternCircular>()),
          std::shared_ptr<ExcMfgPattern>(std::make_shared<ExcMfgPatternUserDefined>())}) {
        auto feature = std::make_shared<ExcMfgFeatureUnclassified>();
        feature->setPattern(pattern);
        mfg->addUnclassifiedFeature(feature);
    }
    data->setManufacturingData(mfg);
    auto copy = std::dynamic_pointer_cast<ExcBlockMechanicalData>(readEnvelope(envelopeText(data), false));
    ASSERT_NE(copy, nullptr);
    const auto& features = copy->manufacturingData()->unclassifiedFeatures();
    ASSERT_EQ(features.size(), 3u);
    EXPECT_EQ(features[0]->pattern()->type(), 2);
    EXPECT_EQ(features[1]->pattern()->type(), 3);
    EXPECT_EQ(features[2]->pattern()->type(), 4);
    EXPECT_NE(std::dynamic_pointer_cast<ExcMfgPatternCircular>(features[1]->pattern()), nullptr);
}

TEST(RoundTripValuesTest, GroupsWithTheSameNameAreAllKept) {
    ExcMiscData misc;
    for (bool bim : {true, false, false}) {
        auto group = std::make_shared<ExcMiscPropertiesGroup>();
        group->setName(L"Properties");
        group->setBim(bim);
        ExcMiscProperty property;
        property.setName(L"Mass");
        group->addProperty(std::move(property));
        misc.addGroup(group);
    }
    JsonDocument document;
    misc.writeObject(document, document.GetAllocator());
    ExcMiscData copy;
    copy.readObject(document);
    ASSERT_EQ(copy.groups().size(), 3u);
    // User groups before the BIM group of the same name.
    auto it = copy.groups().begin();
    EXPECT_FALSE((*it++)->isBim());
    EXPECT_FALSE((*it++)->isBim());
    EXPECT_TRUE((*it)->isBim());
}

}  // namespace
}  // namespace zqk
