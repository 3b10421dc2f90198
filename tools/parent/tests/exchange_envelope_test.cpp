// Records as the parent reads and writes them: the factory's class, read whole, a block
// geometry's buffer taken over, and the reader's or writer's error for what cannot travel.
#include "parent/exchange_envelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tesk/test_builder.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/exc/product_structure.h"

namespace {

TEST(ParentEnvelope, ARecordComesBackAsItsClassAndReadWhole) {
    auto progress = std::make_shared<zqk::ExcProgress>();
    progress->setProgress(40);
    progress->setStage(L"Stufe \u00e4");
    auto read = std::dynamic_pointer_cast<zqk::ExcProgress>(parent::readEnvelope(parent::envelopeText(progress)));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isLoaded());
    EXPECT_EQ(read->progress(), 40);
    EXPECT_EQ(read->progressMax(), 100);
    EXPECT_EQ(read->stage(), L"Stufe \u00e4");

    // Records that may delay their reading are read whole on this side too.
    auto product = std::make_shared<zqk::ExcProductStructure>();
    product->setProductName(L"bracket");
    auto structure = std::dynamic_pointer_cast<zqk::ExcProductStructure>(
        parent::readEnvelope(parent::envelopeText(product)));
    ASSERT_TRUE(structure);
    EXPECT_TRUE(structure->isLoaded());
    EXPECT_EQ(structure->productName(), L"bracket");
}

struct NotAnEnvelope {
    const wchar_t* text;
    const char* readersWords;
};

class ParentEnvelopeReadErrors : public ::testing::TestWithParam<NotAnEnvelope> {};

TEST_P(ParentEnvelopeReadErrors, RaiseTheReadersMessage) {
    try {
        parent::readEnvelope(GetParam().text);
        FAIL() << "no error";
    } catch (const zqk::JsonReadError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().readersWords), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ParentEnvelopeReadErrors,
                         ::testing::Values(NotAnEnvelope{L"", "parse error"}, NotAnEnvelope{L"pong", "parse error"},
                                           NotAnEnvelope{L"[1]", "must be a JSON object"},
                                           NotAnEnvelope{LR"({"class":"ExcProgress"})", "'data'"},
                                           NotAnEnvelope{LR"({"class":"NoSuchRecord","data":{}})",
                                                         "unknown exchange object class 'NoSuchRecord'"},
                                           NotAnEnvelope{LR"({"class":"ExcProgress","data":{"progress":"half"}})",
                                                         "progress"}));

TEST(ParentEnvelope, ARecordHoldingANaNCannotBeWritten) {
    auto reference = std::make_shared<zqk::ExcBlockReference>();
    zqk::ExcTransformation transformation;
    transformation.setTranslation(zqk::ExcVector3d(0.0, std::nan(""), 0.0));
    reference->setTransformation(transformation);
    auto product = std::make_shared<zqk::ExcProductStructure>();
    product->setRootBlockReferences({reference});
    EXPECT_THROW(parent::envelopeText(product), zqk::JsonWriteError);
    EXPECT_THROW(parent::envelopeText(nullptr), std::invalid_argument);
}

TEST(ParentEnvelope, AReceivedGeometryOwnsItsBufferAndRemovesItWhenItGoes) {
    tesk::testing::ModellerScope modeller;
    ASSERT_TRUE(modeller.ok());
    ENTITY_LIST boxes;
    boxes.add(tesk::testing::makeBox(2.0));
    std::wstring text;
    std::wstring name;
    {
        auto sent = std::make_shared<zqk::ExcBlockGeometry>();
        sent->setBlockId(12);
        ASSERT_TRUE(sent->setGeometry(boxes, true));  // as the worker hands it over
        name = sent->bufferName();
        text = parent::envelopeText(sent);
    }
    ASSERT_TRUE(zqk::ExcBlockGeometry::bufferExists(name)) << "the sender handed it over";
    {
        auto received = std::dynamic_pointer_cast<zqk::ExcBlockGeometry>(parent::readEnvelope(text));
        ASSERT_TRUE(received);
        EXPECT_TRUE(received->owns());
        EXPECT_EQ(received->blockId(), 12u);
        ENTITY_LIST restored;
        ASSERT_TRUE(received->getGeometry(restored));
        EXPECT_EQ(restored.count(), 1);
        api_del_entity_list(restored);
        auto copy = received->clone();
        received.reset();
        EXPECT_TRUE(zqk::ExcBlockGeometry::bufferExists(name)) << "a copy still holds it";
    }
    EXPECT_FALSE(zqk::ExcBlockGeometry::bufferExists(name));
    api_del_entity_list(boxes);
}

}  // namespace
