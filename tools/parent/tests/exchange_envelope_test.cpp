// Records as the parent reads and writes them: the factory's class, read whole, a block
// geometry's buffer taken over, and the reader's or writer's error for what cannot travel.
#include "parent/exchange_envelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tesk/test_builder.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/exc/product_structure.h"

namespace {

TEST(ParentEnvelope, ARecordComesBackAsItsClassAndReadWhole) {
    auto progress = std::make_shared<zqk::ExcProgress>();
    progress->setProgress(40);
    progress->setStage(L"Stufe \u00e4");
    // Writing and reading happen in memory, with no file or worker between them. The cast yields
    // null if the reader built some other class, and the ASSERT stops the test before that pointer
    // is used.
    auto read = std::dynamic_pointer_cast<zqk::ExcProgress>(parent::readEnvelope(parent::envelopeText(progress)));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isLoaded());
    EXPECT_EQ(read->progress(), 40);
    // The maximum was not set above, so 100 is the default of the record and has to survive the
    // trip as well.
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

// The misc data of the structure, a block and a block reference, and the reference's
// configuration name, come back with the groups in the library's order.
TEST(ParentEnvelope, AStructureComesBackWithTheMiscDataOfEachOfItsParts) {
    // Builds a group with a single property. The property's name holds real backslashes, which
    // JSON must escape and restore unchanged, and the unit is filled only for bim groups, so both
    // an empty and a non-ASCII unit are covered.
    const auto group = [](const wchar_t* name, bool bim, const wchar_t* value) {
        auto made = std::make_shared<zqk::ExcMiscPropertiesGroup>();
        made->setName(name);
        made->setBim(bim);
        zqk::ExcMiscProperty property;
        property.setName(L"Fl\\X\\E4che");
        property.setValue(value);
        property.setUnit(bim ? L"m\u00b2" : L"");
        made->addProperty(std::move(property));
        return made;
    };
    auto reference = std::make_shared<zqk::ExcBlockReference>();
    reference->setBlockId(7);
    reference->setConfigurationName(L"Konfig \u00e4");
    // Both groups are called "shared" and differ only in the bim flag, so they must stay two
    // groups and not be merged by name. The bim one is added first but is expected back second.
    reference->miscData().addGroup(group(L"shared", true, L"r-bim"));
    reference->miscData().addGroup(group(L"shared", false, L"r-user"));
    auto block = std::make_shared<zqk::ExcBlock>();
    block->setId(7);
    block->miscData().addGroup(group(L"b", false, L"\u00c4 5"));
    auto product = std::make_shared<zqk::ExcProductStructure>();
    product->addRootBlockReference(reference);
    product->addBlock(block);
    // "z" goes in before "a" and is expected back after it, which shows that the order on reading
    // does not follow the order of adding.
    product->miscData().addGroup(group(L"z", false, L"s-user"));
    product->miscData().addGroup(group(L"a", true, L"s-bim"));

    auto read = std::dynamic_pointer_cast<zqk::ExcProductStructure>(
        parent::readEnvelope(parent::envelopeText(product)));
    ASSERT_TRUE(read);
    // Flattens each group into one string so that a single comparison covers names, flags, values,
    // units and order. Group "a" becomes "a bim:" followed by the property name, "=s-bim" and the
    // unit in brackets.
    const auto groups = [](const zqk::ExcMiscData& misc) {
        std::vector<std::wstring> out;
        for (const auto& g : misc.groups()) {
            out.push_back(g->name() + (g->isBim() ? L" bim:" : L" user:"));
            for (const auto& p : g->properties()) out.back() += p.name() + L"=" + p.value() + L"[" + p.unit() + L"]";
        }
        return out;
    };
    EXPECT_EQ(groups(read->miscData()),
              (std::vector<std::wstring>{L"a bim:Fl\\X\\E4che=s-bim[m\u00b2]", L"z user:Fl\\X\\E4che=s-user[]"}));
    // The size is asserted before front() is called, because front() on an empty vector is
    // undefined behaviour.
    ASSERT_EQ(read->blocks().size(), 1u);
    EXPECT_EQ(groups(read->blocks().front()->miscData()),
              (std::vector<std::wstring>{L"b user:Fl\\X\\E4che=\u00c4 5[]"}));
    ASSERT_EQ(read->rootBlockReferences().size(), 1u);
    const auto& root = *read->rootBlockReferences().front();
    EXPECT_EQ(root.configurationName(), L"Konfig \u00e4");
    EXPECT_EQ(groups(root.miscData()), (std::vector<std::wstring>{L"shared user:Fl\\X\\E4che=r-user[]",
                                                                  L"shared bim:Fl\\X\\E4che=r-bim[m\u00b2]"}));
}

// A text the reader must refuse, with a fragment that has to occur in its message. Only the
// fragment is compared, so the rest of the wording may change freely.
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

// The cases go from the outside in: text that is not JSON, JSON that is not an object, an object
// without its data, a class the factory does not know, and at last a known class with a string
// where a number belongs.
INSTANTIATE_TEST_SUITE_P(Cases, ParentEnvelopeReadErrors,
                         ::testing::Values(NotAnEnvelope{L"", "parse error"}, NotAnEnvelope{L"pong", "parse error"},
                                           NotAnEnvelope{L"[1]", "must be a JSON object"},
                                           NotAnEnvelope{LR"({"class":"ExcProgress"})", "'data'"},
                                           NotAnEnvelope{LR"({"class":"NoSuchRecord","data":{}})",
                                                         "unknown exchange object class 'NoSuchRecord'"},
                                           NotAnEnvelope{LR"({"class":"ExcProgress","data":{"progress":"half"}})",
                                                         "progress"}));

// JSON has no notation for NaN. The value sits deep in the structure, in one component of a
// reference's translation, so the writer's error must come out through the enclosing records. A
// null record is a different mistake and has its own exception type.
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
    // The modeller has to be running before a body can be made. Being declared first, it is also
    // destroyed last, after the entity lists below.
    tesk::testing::ModellerScope modeller;
    ASSERT_TRUE(modeller.ok());
    ENTITY_LIST boxes;
    boxes.add(tesk::testing::makeBox(2.0));
    // Both strings are declared outside the block so that they outlive the sending record. After
    // it only the envelope text and the buffer's name are left, as for a receiver in another
    // process.
    std::wstring text;
    std::wstring name;
    {
        auto sent = std::make_shared<zqk::ExcBlockGeometry>();
        sent->setBlockId(12);
        // Passing true hands the buffer over, so it must outlast the record that made it. This is
        // the opposite of geometryOf in the envelope file tests, where false lets the buffer go
        // with its record.
        ASSERT_TRUE(sent->setGeometry(boxes, true));  // as the worker hands it over
        name = sent->bufferName();
        text = parent::envelopeText(sent);
    }
    // An ASSERT, because the read below can restore the body only from a buffer that is still
    // there.
    ASSERT_TRUE(zqk::ExcBlockGeometry::bufferExists(name)) << "the sender handed it over";
    {
        auto received = std::dynamic_pointer_cast<zqk::ExcBlockGeometry>(parent::readEnvelope(text));
        ASSERT_TRUE(received);
        EXPECT_TRUE(received->owns());
        EXPECT_EQ(received->blockId(), 12u);
        ENTITY_LIST restored;
        ASSERT_TRUE(received->getGeometry(restored));
        EXPECT_EQ(restored.count(), 1);
        // The restored body is separate from the one in boxes. An ENTITY_LIST does not delete the
        // entities it lists, so each list is emptied through the modeller's own call.
        api_del_entity_list(restored);
        // The clone shares ownership of the buffer, so resetting the first record must not remove
        // it. The clone ends with this block, and as the last holder it takes the buffer along,
        // which the check after the block confirms.
        auto copy = received->clone();
        received.reset();
        EXPECT_TRUE(zqk::ExcBlockGeometry::bufferExists(name)) << "a copy still holds it";
    }
    EXPECT_FALSE(zqk::ExcBlockGeometry::bufferExists(name));
    api_del_entity_list(boxes);
}

}  // namespace
