/*
 * Follows exchange objects through their envelope, a JSON object with the class name and the
 * payload: writing, reading at once, reading with the payload kept for a later load, and the
 * errors of each. Two small records stand in for real ones, ProbeRecord with delayed loading and
 * EagerRecord without. Both have to be registered with the factory, because a reader gets its
 * object by asking the factory for the class name in the text. The factory is one shared instance,
 * so what a test registers there would be seen by the others.
 */
#include "test_records.h"
#include "zqk_api/exchange_object_factory.h"
#include "zqk_api/exchange_object_wrapper.h"
#include "zqk_api/envelope_text.h"

#include <gtest/gtest.h>

#include <sstream>

// Registered with the full namespace, yet the envelope and the factory know the class as plain
// ProbeRecord.
ZQK_REGISTER_EXCHANGE_OBJECT(zqk::test::ProbeRecord)
ZQK_REGISTER_EXCHANGE_OBJECT(zqk::test::EagerRecord)

namespace zqk {
namespace {

using test::EagerRecord;
using test::ProbeRecord;

std::shared_ptr<ProbeRecord> probe(std::wstring label, int count) {
    auto record = std::make_shared<ProbeRecord>();
    record->label = std::move(label);
    record->count = count;
    return record;
}

TEST(Envelope, NamesTheClassAndCarriesThePayload) {
    EXPECT_EQ(envelopeText(probe(L"a", 3)), LR"({"class":"ProbeRecord","data":{"label":"a","count":3}})");
}

TEST(Envelope, RoundTripKeepsNonAsciiAndControlCharacters) {
    // Mixes umlauts, Chinese characters, one character beyond U+FFFF, and quotes, a backslash, a
    // line break and a tab, which JSON must escape.
    const std::wstring label = L"Zahnrad \u00e4\u00f6\u00fc \u6f22\u5b57 \U0001F600 \"quoted\" \\ \n\t";
    auto read = readEnvelope(envelopeText(probe(label, -7)), false);
    auto record = std::dynamic_pointer_cast<ProbeRecord>(read);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->isLoaded());
    EXPECT_EQ(record->label, label);
    EXPECT_EQ(record->count, -7);
}

TEST(Envelope, DelayedLoadingKeepsPayloadUntilLoad) {
    auto read = readEnvelope(envelopeText(probe(L"later", 5)), true);
    auto record = std::dynamic_pointer_cast<ProbeRecord>(read);
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->isLoaded());
    EXPECT_EQ(record->label, L"");
    // A clone taken before loading loads to the same content.
    auto copy = std::dynamic_pointer_cast<ProbeRecord>(record->clone());
    EXPECT_TRUE(record->load());
    EXPECT_TRUE(record->isLoaded());
    EXPECT_EQ(record->label, L"later");
    EXPECT_EQ(record->count, 5);
    ASSERT_TRUE(copy);
    // The clone holds the pending payload itself: the original has already been loaded by now, and
    // the copy still loads the same content.
    copy->load();
    EXPECT_EQ(copy->label, L"later");
}

// A delayed-loading read of the form the wrapper writes keeps the payload as text: a payload
// that is no JSON value is found only by load, which raises each time and leaves the record
// unloaded. Every other form is parsed whole at once, with its errors.
TEST(Envelope, DelayedReadingLeavesOnlyTheWrittenFormsPayloadToLoad) {
    enum class Fails { AtRead, AtLoad };
    struct Case {
        const char* what;
        std::wstring text;
        Fails fails;
    };
    // The written form is exactly {"class":"X","data": then the payload and a closing brace,
    // without spaces. With a member after the payload, what lies between is
    // {"label":"a"},"more":1, which is not one JSON value, so only load finds it. A space, another
    // member order or an escape in the name leaves that form and gets the full parse. The NUL is
    // joined on separately because a plain literal would be cut off there. The broken written form
    // must stay first, as the last check uses cases[0].
    const Case cases[] = {
        {"written form", LR"({"class":"ProbeRecord","data":{"label":"a","count":]})", Fails::AtLoad},
        {"member after the payload", LR"({"class":"ProbeRecord","data":{"label":"a"},"more":1})", Fails::AtLoad},
        {"empty payload", LR"({"class":"ProbeRecord","data":})", Fails::AtLoad},
        {"NUL in the payload", std::wstring(LR"({"class":"ProbeRecord","data":{"label":"a)") + L'\0' + LR"("}})",
         Fails::AtLoad},
        {"spaces", LR"({"class": "ProbeRecord", "data": {"label":"a","count":]})", Fails::AtRead},
        {"members swapped", LR"({"data":{"label":"a","count":]},"class":"ProbeRecord"})", Fails::AtRead},
        {"escaped name", LR"({"class":"Probe\u0052ecord","data":{"label":"a","count":]})", Fails::AtRead},
        {"record read at once", LR"({"class":"EagerRecord","data":{"label":]})", Fails::AtRead},
        {"unknown class", LR"({"class":"NoSuchRecord","data":{}})", Fails::AtRead},
        {"text after the envelope", LR"({"class":"ProbeRecord","data":{"label":"a"}} x)", Fails::AtRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fails == Fails::AtRead) {
            EXPECT_THROW(readEnvelope(c.text, true), JsonReadError);
            continue;
        }
        const auto read = readEnvelope(c.text, true);
        ASSERT_TRUE(std::dynamic_pointer_cast<ProbeRecord>(read));
        EXPECT_FALSE(read->isLoaded());
        // Cloned before the first load, so it shows that a copy of an unloaded record fails in the
        // same way.
        const auto copy = read->clone();
        // The record is listed twice on purpose: a failed load must neither use up the payload nor
        // mark the record as loaded, so the second try raises again.
        for (const auto& record : {read, read, copy}) {
            EXPECT_THROW(record->load(), JsonReadError);
            EXPECT_FALSE(record->isLoaded());
        }
    }
    // Read at once, the written form's broken payload fails at once.
    EXPECT_THROW(readEnvelope(cases[0].text, false), JsonReadError);
}

// The request for delayed loading is passed as true but has no effect on a class that does not
// support it.
TEST(Envelope, RecordWithoutDelayedLoadingReadsAtOnce) {
    auto eager = std::make_shared<EagerRecord>();
    eager->label = L"now";
    auto read = std::dynamic_pointer_cast<EagerRecord>(readEnvelope(envelopeText(eager), true));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isLoaded());
    EXPECT_EQ(read->label, L"now");
}

// An object can be passed on without being loaded first; its text must equal that of a record
// filled directly, not that of an empty one.
TEST(Envelope, WritingAnUnloadedRecordWritesItsWholeContent) {
    auto read = readEnvelope(envelopeText(probe(L"pass on", 9)), true);
    ASSERT_FALSE(read->isLoaded());
    EXPECT_EQ(envelopeText(read), envelopeText(probe(L"pass on", 9)));
}

TEST(Envelope, WritingWithoutObjectRaises) {
    ExchangeObjectWrapper wrapper;
    std::wostringstream out;
    // Writing an empty wrapper is a mistake of the caller and not of a text, hence logic_error and
    // not JsonReadError.
    EXPECT_THROW(wrapper.writeObject(out), std::logic_error);
}

// Another test source has a struct of the same name in zqk; the unnamed namespaces keep the two
// apart.
struct BadEnvelope {
    const wchar_t* text;
    const char* errorPart;
};

class EnvelopeReadErrors : public ::testing::TestWithParam<BadEnvelope> {};

// A failed read must not disturb what the wrapper held before. The last check compares pointers,
// so an equal but newly made record would not do.
TEST_P(EnvelopeReadErrors, RaiseAndKeepTheWrappersObject) {
    ExchangeObjectWrapper wrapper;
    auto kept = probe(L"kept", 1);
    wrapper.set(kept);
    std::wistringstream in(GetParam().text);
    try {
        wrapper.readObject(in);
        FAIL() << "no error for " << ::testing::PrintToString(std::wstring(GetParam().text));
    } catch (const JsonReadError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().errorPart), std::string::npos) << error.what();
    }
    EXPECT_EQ(wrapper.get(), kept);
}

// Covers the envelope's own rules: one JSON object and nothing after it, a class member that is a
// text and known to the factory, and a data member that is present.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnvelopeReadErrors,
    ::testing::Values(BadEnvelope{L"", "parse error"}, BadEnvelope{L"{\"class\":\"ProbeRecord\"", "parse error"},
                      BadEnvelope{L"[1,2]", "JSON object"}, BadEnvelope{L"{\"data\":{}}", "'class'"},
                      BadEnvelope{L"{\"class\":5,\"data\":{}}", "'class'"},
                      BadEnvelope{L"{\"class\":\"ProbeRecord\"}", "'data'"},
                      BadEnvelope{L"{\"class\":\"NoSuchRecord\",\"data\":{}}",
                                  "unknown exchange object class 'NoSuchRecord'"},
                      BadEnvelope{L"{\"class\":\"ProbeRecord\",\"data\":{}} trailing", "parse error"}));

TEST(Envelope, TextAfterAnEmbeddedNulIsNotIgnored) {
    using namespace std::string_literals;
    // The s suffix keeps the full length. Without it the string would end at the NUL, leaving a
    // well-formed envelope that reads without error.
    const std::wstring text = L"{\"class\":\"ProbeRecord\",\"data\":{}}\0{}"s;
    ExchangeObjectWrapper wrapper;
    std::wistringstream in(text);
    EXPECT_THROW(wrapper.readObject(in), JsonReadError);
}

// A parser that calls itself for each level could run out of stack on 200000 nested arrays. The
// payload is valid JSON but an array, so ProbeRecord finds no members in it and keeps its empty
// label.
TEST(Envelope, DeepNestingIsAnErrorOrAValueNeverACrash) {
    std::wstring deep = L"{\"class\":\"ProbeRecord\",\"data\":";
    deep.append(200000, L'[');
    deep.append(200000, L']');
    deep += L"}";
    auto read = readEnvelope(deep, false);
    auto record = std::dynamic_pointer_cast<ProbeRecord>(read);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->label, L"");
}

TEST(ExchangeObjectFactory, KeepsTheFirstCreatorAndKnowsNoStrangers) {
    auto& factory = ExchangeObjectFactory::instance();
    // The refused creator must have no effect: if it replaced the first one, later reads of
    // ProbeRecord would yield an EagerRecord.
    EXPECT_FALSE(factory.registerCreator(L"ProbeRecord", [] { return std::make_shared<EagerRecord>(); }));
    EXPECT_TRUE(std::dynamic_pointer_cast<ProbeRecord>(factory.create(L"ProbeRecord")));
    EXPECT_FALSE(std::dynamic_pointer_cast<EagerRecord>(factory.create(L"ProbeRecord")));
    // Names are case-sensitive, and an unknown one gives null here; turning that into a
    // JsonReadError is left to the envelope reader.
    EXPECT_EQ(factory.create(L"probeRecord"), nullptr);
    // Both objects live until the comparison is done, so differing pointers prove that each call
    // makes a new object.
    EXPECT_NE(factory.create(L"ProbeRecord"), factory.create(L"ProbeRecord"));
}

}  // namespace
}  // namespace zqk
