/*
 * Checks the JSON text form of commands, results and information records by writing an object to a
 * wide string stream and reading that text back into a new one. Two helpers, textOf and readText,
 * carry this path, and the tests compare fields, whole texts or both. Failure is reported in two
 * ways: a Command swallows a bad text and keeps the reader's message in readError, while a Result
 * raises JsonReadError. Exact texts are pinned as well, so a renamed or reordered member shows up
 * even when a round trip would still succeed.
 */
#include "zqk_api/command.h"
#include "zqk_api/result.h"
#include "zqk_api/transvoy_info.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zqk {
namespace {

template <class T>
std::wstring textOf(const T& object) {
    std::wostringstream out;
    object.writeObject(out);
    return out.str();
}

// Does not look at the outcome itself: a Command brings its error along in the returned object,
// and a JsonReadError from a Result passes straight through to the caller.
template <class T>
T readText(const std::wstring& text) {
    T object;
    std::wistringstream in(text);
    object.readObject(in);
    return object;
}

TEST(CommandText, RoundTripKeepsEveryField) {
    Command command;
    command.type = eCommandImport;
    command.internalInterface = eConnectInterface;
    command.useMultiThreading = true;
    command.importOptions = std::make_shared<ImportOptions>();
    // The backslashes must be escaped in JSON, and the last character lies beyond U+FFFF, so it
    // takes two units where wchar_t has 16 bits.
    command.importOptions->setPath(L"C:\\Teile\\Gr\u00fc\u00dfe \U0001F600.stp");
    Command read = readText<Command>(textOf(command));
    EXPECT_EQ(read.readError(), "");
    EXPECT_EQ(read.type, eCommandImport);
    EXPECT_EQ(read.internalInterface, eConnectInterface);
    EXPECT_TRUE(read.useMultiThreading);
    ASSERT_TRUE(read.importOptions);
    EXPECT_EQ(read.importOptions->path(), command.importOptions->path());
    EXPECT_FALSE(read.exportOptions);
    // Writing the copy again also covers members that have no check of their own above.
    EXPECT_EQ(textOf(read), textOf(command));
}

TEST(CommandText, WrittenWithTheFieldNames) {
    Command command;
    command.type = eCommandPing;
    // Enums are written as their numbers (eCommandPing as 4), unset options as null rather than
    // left out, and there is no white space.
    EXPECT_EQ(
        textOf(command),
        LR"({"type":4,"internalInterface":0,"useMultiThreading":false,"importOptions":null,"exportOptions":null})");
}

TEST(CommandText, AbsentMembersKeepDefaults) {
    Command read = readText<Command>(LR"({"type":5})");
    EXPECT_EQ(read.readError(), "");
    EXPECT_EQ(read.type, 5);
    EXPECT_EQ(read.internalInterface, 0);
    EXPECT_FALSE(read.useMultiThreading);
    EXPECT_FALSE(read.importOptions);
}

struct UnreadableCommand {
    const wchar_t* text;
    const char* errorPart;
};

class CommandReadErrors : public ::testing::TestWithParam<UnreadableCommand> {};

// Reading is all or nothing. In {"type":2,"useMultiThreading":1} the type is good and stands
// before the fault, yet type must still be 0 afterwards.
TEST_P(CommandReadErrors, LeaveADefaultCommandAndTheReadersError) {
    Command read = readText<Command>(GetParam().text);
    EXPECT_NE(read.readError().find(GetParam().errorPart), std::string::npos) << read.readError();
    EXPECT_EQ(read.type, 0);
    EXPECT_FALSE(read.importOptions);
    EXPECT_FALSE(read.exportOptions);
}

// The first three texts are no complete JSON and [4] is JSON but no object; the rest are objects
// with one member of the wrong type or range. 99999999999 is an integer, but more than 32 bits can
// hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandReadErrors,
    ::testing::Values(UnreadableCommand{L"", "parse error at offset 0"}, UnreadableCommand{L"PING", "parse error"},
                      UnreadableCommand{L"{\"type\":4", "parse error"}, UnreadableCommand{L"[4]", "JSON object"},
                      UnreadableCommand{L"{\"type\":\"4\"}", "'type'"}, UnreadableCommand{L"{\"type\":4.5}", "'type'"},
                      UnreadableCommand{L"{\"type\":99999999999}", "'type'"},
                      UnreadableCommand{L"{\"type\":2,\"useMultiThreading\":1}", "'useMultiThreading'"},
                      UnreadableCommand{L"{\"type\":2,\"importOptions\":7}", "options must be"},
                      UnreadableCommand{L"{\"type\":2,\"importOptions\":{\"path\":3}}", "'path'"}));

TEST(CommandText, ASuccessfulReadClearsAnEarlierError) {
    Command command;
    std::wistringstream bad(L"nonsense");
    command.readObject(bad);
    // Makes sure there is an error to clear; without it the last checks could pass on a reader
    // that never sets one.
    ASSERT_NE(command.readError(), "");
    std::wistringstream good(L"{\"type\":1}");
    command.readObject(good);
    EXPECT_EQ(command.readError(), "");
    EXPECT_EQ(command.type, 1);
}

TEST(ResultText, RoundTripAndFieldNames) {
    Result result;
    result.code = eResultError;
    result.message = L"Datei \u00e4 \"x\"";
    result.finished = true;
    // The quotes inside the message are escaped while the umlaut is written as itself, so the
    // compiler has to read this source in its real encoding.
    EXPECT_EQ(textOf(result), LR"({"code":3,"message":"Datei ä \"x\"","finished":true})");
    Result read = readText<Result>(textOf(result));
    EXPECT_EQ(read.code, 3);
    EXPECT_EQ(read.message, result.message);
    EXPECT_TRUE(read.finished);
}

TEST(ResultText, UnreadableResultRaises) {
    EXPECT_THROW(readText<Result>(L"{\"code\":\"1\"}"), JsonReadError);
    // A bare 1 is valid JSON, so this is refused for not being an object and not by the parser.
    EXPECT_THROW(readText<Result>(L"1"), JsonReadError);
}

TEST(InformationRecord, RoundTripKeepsModulesAndFormatsInOrder) {
    TransvoyInfo info;
    info.name = L"Transvoy for Morvisk";
    info.version = L"27.1.07";
    info.requestedInterface = 1;
    auto module = std::make_shared<ThirdpartyCore>();
    module->setName(L"Ostrel");
    module->setVersion(L"2026 1.0.1");
    info.addModule(module);
    info.parasolidMode = 2;
    info.modelerMajorVersion = 34;
    // B stands before A on purpose: a reader or writer that sorted the formats would fail the
    // checks by index below.
    info.addImportFormats({std::make_shared<Format>(L"B", std::vector<std::wstring>{L"b"}),
                           std::make_shared<Format>(L"A", std::vector<std::wstring>{L"a1", L"a2"}, true)});
    info.addExportFormats({std::make_shared<Format>(L"C", std::vector<std::wstring>{L"c"})});
    TransvoyInfo read = readText<TransvoyInfo>(textOf(info));
    EXPECT_EQ(read.name, info.name);
    EXPECT_EQ(read.version, info.version);
    EXPECT_EQ(read.requestedInterface, 1);
    ASSERT_EQ(read.modules.size(), 1u);
    // Modules and formats are held by pointer and the read ones are new objects, so the values are
    // compared, not the pointers.
    EXPECT_EQ(*read.modules[0], *module);
    EXPECT_EQ(read.parasolidMode, 2);
    EXPECT_EQ(read.modelerMajorVersion, 34);
    ASSERT_EQ(read.importFormats.size(), 2u);
    EXPECT_EQ(*read.importFormats[0], *info.importFormats[0]);
    EXPECT_EQ(*read.importFormats[1], *info.importFormats[1]);
    ASSERT_EQ(read.exportFormats.size(), 1u);
    EXPECT_EQ(*read.exportFormats[0], *info.exportFormats[0]);
}

}  // namespace
}  // namespace zqk
