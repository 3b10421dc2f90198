// Envelope texts from outside that are not what the records expect: each gives a clear
// JsonReadError, and no record that took part of the text is handed out.
#include "zqk_api/exc/records.h"
#include "zqk_api/exchange_object_factory.h"
#include "zqk_api/exchange_object_wrapper.h"
#include "zqk_api/envelope_text.h"
#include "zqk_api/testing/record_filler.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace zqk {
namespace {

// Builds an envelope with depth scene nodes, each the only child of the one before. For 2 the root
// list is [{"childNodes":[{"childNodes":[]}]}], so the innermost node has an empty list. The final
// closers end the root list, visualizationData, data and the envelope.
std::wstring deepNodes(int depth) {
    std::wstring text = L"{\"class\":\"ExcBlockVisualization\",\"data\":{\"visualizationData\":{\"sceneRootNodes\":[";
    for (int i = 0; i < depth; ++i) text += L"{\"childNodes\":[";
    for (int i = 0; i < depth; ++i) text += L"]}";
    text += L"]}}}";
    return text;
}

// The what text is shown on failure and also becomes the test's name, so it must stay unique once
// its punctuation is replaced.
struct BadEnvelope {
    const char* what;
    std::wstring text;
    const char* messagePart;
};

class BadEnvelopeTest : public ::testing::TestWithParam<BadEnvelope> {};

// Runs each text twice. Read at once, the error comes from readObject and the wrapper stays empty.
// With delayed loading it may come later from load, in which case an object exists but must still
// be unloaded and look untouched. If neither step raises, message stays empty and the final search
// fails.
TEST_P(BadEnvelopeTest, RaisesAndHandsOutNothing) {
    const auto& c = GetParam();
    for (bool delayed : {false, true}) {
        ExchangeObjectWrapper wrapper;
        wrapper.setDelayedLoading(delayed);
        std::wistringstream in(c.text);
        std::string message;
        try {
            wrapper.readObject(in);
            // With delayed loading the payload's faults come out of load.
            ASSERT_NE(wrapper.get(), nullptr);
            // The text of a new object of the same class serves as the measure: after a failed
            // load the record must still write exactly this, even if good members stood before the
            // bad one.
            const auto before = envelopeText(ExchangeObjectFactory::instance().create(wrapper.get()->objectName()));
            try {
                wrapper.get()->load();
            } catch (const JsonReadError& error) {
                message = error.what();
                EXPECT_FALSE(wrapper.get()->isLoaded());
                // Nothing of the payload was taken.
                EXPECT_EQ(envelopeText(wrapper.get()), before);
            }
        } catch (const JsonReadError& error) {
            message = error.what();
            // The wrapper was new, so null here means the failed read put no half-filled object
            // into it.
            EXPECT_EQ(wrapper.get(), nullptr);
        }
        EXPECT_NE(message.find(c.messagePart), std::string::npos) << c.what << ": " << message;
    }
}

// Several values sit just past a limit: 4294967296 is 2 to the power 32, one more than an unsigned
// 32-bit number holds, and 1e39 is a valid double but above the largest float, about 3.4e38.
// Nested faults are reported with the innermost record's name, as for the vertices of ExcVisuFace.
// The expected parts are pieces of the messages, so rewording a message means changing them here.
INSTANTIATE_TEST_SUITE_P(
    Envelopes, BadEnvelopeTest,
    ::testing::Values(
        BadEnvelope{"no JSON", L"{\"class\": \"ExcProgress\", \"data\": {", "JSON parse error"},
        BadEnvelope{"trailing text", L"{\"class\":\"ExcProgress\",\"data\":{}} x", "JSON parse error"},
        BadEnvelope{"unknown class", L"{\"class\":\"ExcNoSuchRecord\",\"data\":{}}", "unknown exchange object class"},
        BadEnvelope{"text member of number type", L"{\"class\":\"ExcMessage\",\"data\":{\"message\":5}}",
                    "member 'message' of ExcMessage is not a text"},
        BadEnvelope{"number member of text type",
                    L"{\"class\":\"ExcProgress\",\"data\":{\"progress\":10,\"maximum\":\"100\"}}",
                    "member 'maximum' of ExcProgress"},
        BadEnvelope{"32-bit number too big", L"{\"class\":\"ExcStageFinished\",\"data\":{\"stage\":4294967296}}",
                    "member 'stage' of ExcStageFinished is not an integer in range"},
        BadEnvelope{"huge block id", L"{\"class\":\"ExcBlockGeometry\",\"data\":{\"blockId\":1e300}}",
                    "member 'blockId' of ExcBlockGeometry"},
        BadEnvelope{"negative block id", L"{\"class\":\"ExcBlockMechanicalData\",\"data\":{\"blockId\":-1}}",
                    "member 'blockId'"},
        BadEnvelope{"payload no object", L"{\"class\":\"ExcProductStructure\",\"data\":[1]}",
                    "ExcProductStructure should have a JSON object type"},
        BadEnvelope{"nested record no object",
                    L"{\"class\":\"ExcProductStructure\",\"data\":{\"productName\":\"ok\",\"blocks\":[3]}}",
                    "ExcBlock should have a JSON object type"},
        BadEnvelope{"list of the wrong type", L"{\"class\":\"ExcProductStructure\",\"data\":{\"blocks\":{}}}",
                    "member 'blocks' of ExcProductStructure is not an array"},
        BadEnvelope{
            "vector no array",
            L"{\"class\":\"ExcProductStructure\",\"data\":{\"rootBlockReferences\":[{\"transformation\":{\"translation\":{}}}]}}",
            "vector/point must be a JSON array"},
        BadEnvelope{
            "float beyond range",
            L"{\"class\":\"ExcBlockVisualization\",\"data\":{\"visualizationData\":{\"sceneRootNodes\":[{\"mesh\":{\"faces\":[{\"vertices\":[1e39]}]}}]}}}",
            "member 'vertices' of ExcVisuFace"},
        BadEnvelope{
            "unit component no object",
            L"{\"class\":\"ExcBlockMechanicalData\",\"data\":{\"miscData\":{\"materials\":[{\"properties\":[[1,{\"unit\":{\"mass\":[]}}]]}]}}}",
            "unit component must be a JSON object"},
        BadEnvelope{
            "pattern of unknown kind",
            L"{\"class\":\"ExcBlockMechanicalData\",\"data\":{\"manufacturingData\":{\"unclassifiedFeatures\":[{\"pattern\":{\"kind\":9}}]}}}",
            "member 'pattern' of ExcMfgFeature"},
        BadEnvelope{"records nested too deeply", deepNodes(5000), "nested deeper than"}),
    [](const ::testing::TestParamInfo<BadEnvelope>& info) {
        // GoogleTest allows only letters, digits and underscores here, so "32-bit number too big"
        // becomes 32_bit_number_too_big.
        std::string name = info.param.what;
        for (char& ch : name) {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char can have.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// Counterpart to the case with 5000 levels: the depth limit must leave room for 150 nested nodes.
TEST(EnvelopeInputTest, NestingWithinTheLimitIsRead) {
    auto object = readEnvelope(deepNodes(150), false);
    auto visualization = std::dynamic_pointer_cast<ExcBlockVisualization>(object);
    ASSERT_NE(visualization, nullptr);
    int depth = 0;
    auto node = visualization->visualizationData()->sceneRootNodes().front();
    while (!node->childNodes().empty()) {
        node = node->childNodes().front();
        ++depth;
    }
    // The walk starts at the first of the 150 nodes and counts steps to a child, which makes 149.
    EXPECT_EQ(depth, 149);
}

// Members nobody knows are ignored, absent ones keep their defaults.
TEST(EnvelopeInputTest, UnknownMembersAreIgnored) {
    // The unknown member stands before progress, so the reader has to step over its whole array
    // and carry on.
    auto object = readEnvelope(L"{\"class\":\"ExcProgress\",\"data\":{\"future\":[1,2],\"progress\":40}}", false);
    auto progress = std::dynamic_pointer_cast<ExcProgress>(object);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->progress(), 40);
    EXPECT_EQ(progress->progressMax(), 100);
}

// Read directly (not from an envelope), a record skips what it cannot take and keeps the rest.
TEST(EnvelopeInputTest, DirectReadingSkipsWrongMembers) {
    ExcProgress progress;
    // Set to something other than the default, so that a skipped member can be told from one reset
    // to empty.
    progress.setStage(L"kept");
    JsonDocument document;
    parseJson(L"{\"progress\":\"x\",\"maximum\":250,\"stage\":7}", document);
    // The same kind of fault raises inside an envelope. Here "x" leaves progress at 0, 250 is
    // taken, and the number 7 leaves the stage as it was.
    progress.readObject(document);
    EXPECT_EQ(progress.progress(), 0);
    EXPECT_EQ(progress.progressMax(), 250);
    EXPECT_EQ(progress.stage(), L"kept");
}

}  // namespace
}  // namespace zqk
