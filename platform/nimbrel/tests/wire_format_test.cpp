/*
 * Checks both directions of the JSON frame protocol. Client texts go through ParseClientFrame,
 * which yields a variant holding a call, a subscription or a bad frame. Server frames are built as
 * text and parsed back, so the tests look at members and not at their order. Ids travel as JSON
 * text throughout, which lets a reply repeat the id in the form the client used.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "nimbrel/WireFormat.h"

namespace {

using namespace NB;

rapidjson::Document Json(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    // A parse error is recorded with the offending text, but the document is still returned and
    // the test goes on.
    EXPECT_FALSE(doc.HasParseError()) << text;
    return doc;
}

TEST(NimbrelWireFormat, CallFramesOfTheThreeKinds) {
    struct Case {
        const char* frame;
        CallKind kind;
        const char* scope;
        const char* objectID;
        const char* function;
        const char* arguments;
        const char* idJSON;
    };
    // The id is kept as JSON text: "q-7" keeps its quotes, and 18446744073709551615, the largest
    // unsigned 64-bit value, keeps every digit, which a double would lose. Missing and null args
    // both become {}. The last case shows that an object member makes the call an ObjectFunction
    // even when its text is empty.
    const Case cases[] = {
        {R"({"type":"call","id":1,"namespace":"ns","object":"A1","function":"add","args":{"a":1,"b":[2,"x"]}})",
         CallKind::ObjectFunction, "ns", "A1", "add", R"({"a":1,"b":[2,"x"]})", "1"},
        {R"({"type":"call","id":"q-7","namespace":"ns","function":"f"})", CallKind::RemoteFunction, "ns", "", "f", "{}",
         R"("q-7")"},
        {R"({"type":"call","id":18446744073709551615,"library":"Lib","function":"g","args":null})",
         CallKind::LibraryFunction, "Lib", "", "g", "{}", "18446744073709551615"},
        {R"({"type":"call","id":2,"namespace":"","object":"","function":"h","args":{}})", CallKind::ObjectFunction, "",
         "", "h", "{}", "2"},
    };
    for (const auto& c : cases) {
        auto frame = wire::ParseClientFrame(c.frame);
        const auto* call = std::get_if<wire::CallFrame>(&frame);
        // get_if gives null when the variant holds another frame type; the assertion stops the
        // test before the pointer is used.
        ASSERT_NE(call, nullptr) << c.frame;
        EXPECT_EQ(call->request.kind, c.kind) << c.frame;
        EXPECT_EQ(call->request.scope, c.scope) << c.frame;
        EXPECT_EQ(call->request.objectID, c.objectID) << c.frame;
        EXPECT_EQ(call->request.function, c.function) << c.frame;
        EXPECT_EQ(call->request.arguments, c.arguments) << c.frame;
        EXPECT_EQ(call->idJSON, c.idJSON) << c.frame;
        // The client ID is not read from the frame, so the parser leaves it empty.
        EXPECT_TRUE(call->request.clientID.empty());
    }
}

TEST(NimbrelWireFormat, UnusableFramesAreNamedWithTheirIdWhenTheyHaveOne) {
    struct Case {
        std::string frame;
        const char* idJSON;
    };
    // An expected idJSON of "" means no id can be reported: the text does not parse, the type is
    // missing or unknown, or the id is absent, a fraction or an object. Once a call has a usable
    // id, later faults carry it, such as a missing function, args that are not an object, or a
    // scope that is missing or given twice.
    const Case cases[] = {
        {"not json", ""},
        {"", ""},
        {"[1,2]", ""},
        {R"({"id":1,"function":"f","namespace":"n"})", ""},
        {R"({"type":"dance"})", ""},
        {R"({"type":"call","namespace":"n","function":"f"})", ""},
        {R"({"type":"call","id":1.5,"namespace":"n","function":"f"})", ""},
        {R"({"type":"call","id":{"a":1},"namespace":"n","function":"f"})", ""},
        {R"({"type":"call","id":4,"namespace":"n"})", "4"},
        {R"({"type":"call","id":4,"namespace":"n","function":""})", "4"},
        {R"({"type":"call","id":5,"namespace":"n","function":"f","args":[1]})", "5"},
        {R"({"type":"call","id":5,"namespace":"n","function":"f","args":"{}"})", "5"},
        {R"({"type":"call","id":6,"object":"A1","function":"f"})", "6"},
        {R"({"type":"call","id":7,"library":"L","namespace":"n","function":"f"})", "7"},
        {R"({"type":"call","id":8,"function":"f"})", "8"},
        {R"({"type":"call","id":9,"namespace":3,"function":"f"})", "9"},
        // Numbers that read as infinity: the writer refuses them, so the arguments are unusable.
        {R"({"type":"call","id":10,"namespace":"n","function":"f","args":{"a":2e308,"b":1}})", "10"},
        {R"({"type":"call","id":11,"namespace":"n","function":"f","args":{"a":[1,-2e308]}})", "11"},
        {R"({"type":"subscribe"})", ""},
        {R"({"type":"subscribe","target":""})", ""},
        {R"({"type":"call","id":1,"namespace":"n","function":"f"} trailing)", ""},
        {std::string(200, '[') + std::string(200, ']'), ""},
        {"{\"type\":\"call\",\"id\":1,\"namespace\":\"n\",\"function\":\"\xff\"}", ""},
    };
    for (const auto& c : cases) {
        auto frame = wire::ParseClientFrame(c.frame);
        const auto* bad = std::get_if<wire::BadFrame>(&frame);
        ASSERT_NE(bad, nullptr) << c.frame;
        EXPECT_EQ(bad->idJSON, c.idJSON) << c.frame;
        EXPECT_FALSE(bad->error.empty()) << c.frame;
    }
}

TEST(NimbrelWireFormat, SubscriptionFrames) {
    // Both directions share one frame type, told apart by the subscribe flag; the target text
    // arrives unchanged.
    auto sub = wire::ParseClientFrame(R"({"type":"subscribe","target":"A1$VORMX$changed"})");
    ASSERT_TRUE(std::holds_alternative<wire::SubscribeFrame>(sub));
    EXPECT_EQ(std::get<wire::SubscribeFrame>(sub).target, "A1$VORMX$changed");
    EXPECT_TRUE(std::get<wire::SubscribeFrame>(sub).subscribe);
    auto unsub = wire::ParseClientFrame(R"({"type":"unsubscribe","target":"t"})");
    ASSERT_TRUE(std::holds_alternative<wire::SubscribeFrame>(unsub));
    EXPECT_FALSE(std::get<wire::SubscribeFrame>(unsub).subscribe);
}

TEST(NimbrelWireFormat, ResultFramesCarryTheOutcome) {
    // The id argument is spliced in as JSON, so 7 reads back as a number, while the quoted "a"
    // below reads back as a string.
    auto ok = Json(wire::ResultFrame("7", CallOutcome::Success(R"({"sum":3})")));
    EXPECT_STREQ(ok["type"].GetString(), "result");
    EXPECT_EQ(ok["id"].GetInt(), 7);
    EXPECT_TRUE(ok["ok"].GetBool());
    EXPECT_EQ(ok["result"]["sum"].GetInt(), 3);
    EXPECT_FALSE(ok.HasMember("error"));

    // A failure can carry a result beside its error text.
    auto failed = Json(wire::ResultFrame(R"("a")", CallOutcome::Failure("not found", R"({"called":false})")));
    EXPECT_STREQ(failed["id"].GetString(), "a");
    EXPECT_FALSE(failed["ok"].GetBool());
    EXPECT_STREQ(failed["error"].GetString(), "not found");
    EXPECT_FALSE(failed["result"]["called"].GetBool());

    // An empty result text is sent as null, which keeps the frame valid JSON.
    auto empty = Json(wire::ResultFrame("1", CallOutcome::Success("")));
    EXPECT_TRUE(empty["result"].IsNull());
}

TEST(NimbrelWireFormat, AResultThatIsNotJSONBecomesAFailure) {
    // These are an unclosed object, two values in a row, a member without a value, 300 unclosed
    // arrays and a number beyond the largest double, about 1.8e308. Each must still produce a
    // well-formed frame with the caller's id, so the caller gets an answer.
    for (const std::string& bad :
         std::vector<std::string>{"{", "1 2", "{\"a\":}", std::string(300, '['), "{\"a\":2e308,\"b\":1}"}) {
        auto frame = Json(wire::ResultFrame("3", CallOutcome::Success(bad)));
        EXPECT_FALSE(frame["ok"].GetBool()) << bad;
        EXPECT_EQ(frame["id"].GetInt(), 3);
        EXPECT_TRUE(frame["result"].IsNull());
        EXPECT_STREQ(frame["error"].GetString(), "The call handler gave a result that is not JSON");
    }
}

TEST(NimbrelWireFormat, EventFramesCarryTextsAndBase64Buffers) {
    // The parameter kind picks the member: String goes under params, Buffer under buffers. The
    // buffer starts with a NUL byte, hence the explicit length 3.
    Message m{"VormxRemoteEvent",
              std::string("A1$VORMX$changed"),
              {{"eventData", MessageParameter::Kind::String, R"({"data":5})"},
               {"eventDataBinary", MessageParameter::Kind::Buffer, std::string("\x00\x01\xff", 3)}}};
    auto frame = Json(wire::EventFrame(m));
    EXPECT_STREQ(frame["type"].GetString(), "event");
    EXPECT_STREQ(frame["event"].GetString(), "VormxRemoteEvent");
    EXPECT_STREQ(frame["target"].GetString(), "A1$VORMX$changed");
    // Text that happens to be JSON stays a string and is not nested as an object.
    EXPECT_STREQ(frame["params"]["eventData"].GetString(), R"({"data":5})");
    // Bytes 00 01 FF split into the 6-bit groups 0, 0, 7 and 63, which Base64 writes as AAH/.
    EXPECT_STREQ(frame["buffers"]["eventDataBinary"].GetString(), "AAH/");

    // Without a target the member is left out, not set to null, whereas params stays as an empty
    // object.
    auto broadcast = Json(wire::EventFrame(Message{"E", std::nullopt, {}}));
    EXPECT_FALSE(broadcast.HasMember("target"));
    EXPECT_TRUE(broadcast["params"].ObjectEmpty());
}

TEST(NimbrelWireFormat, TextsThatAreNotUTF8AreRepairedSoFramesStayText) {
    // The byte FF never occurs in UTF-8, and C3 opens a two-byte sequence that is cut off here.
    Message m{"E\xff", std::nullopt, {{"k", MessageParameter::Kind::String, "a\xc3"}}};
    auto text = wire::EventFrame(m);
    rapidjson::Document doc;
    // RapidJSON does not check encoding by default, so without this flag a bad byte would pass
    // unnoticed.
    doc.Parse<rapidjson::kParseValidateEncodingFlag>(text.c_str(), text.size());
    ASSERT_FALSE(doc.HasParseError()) << text;
    // EF BF BD is U+FFFD, the replacement character, standing in for the one bad byte.
    EXPECT_EQ(std::string(doc["event"].GetString()), "E\xef\xbf\xbd");
}

TEST(NimbrelWireFormat, HelloAndErrorFrames) {
    auto hello = Json(wire::HelloFrame("nb-client-4"));
    EXPECT_STREQ(hello["type"].GetString(), "hello");
    EXPECT_STREQ(hello["clientID"].GetString(), "nb-client-4");
    auto withId = Json(wire::ErrorFrame("9", "bad"));
    EXPECT_EQ(withId["id"].GetInt(), 9);
    EXPECT_STREQ(withId["error"].GetString(), "bad");
    // An empty id text leaves the member out, as for a bad frame whose id could not be read.
    auto withoutId = Json(wire::ErrorFrame("", "bad"));
    EXPECT_FALSE(withoutId.HasMember("id"));
}

}  // namespace
