// The handler in this process, without a running application: no queues, so every send
// fails, which is what some of these cases need.
#include "core/handler.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/converter_registry.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "zqk_api/transvoy_info.h"
#include "log_capture.h"
#include "probe_converters.h"
#include "probe_record.h"
#include "tesk/test_hooks.h"

namespace zqk {
namespace {

// Raises the interruption exception from its run, as the interruption check would.
class InterruptedImporter : public IImportConverter {
public:
    std::wstring name() const override { return L"Interrupted importer"; }
    FormatList formats() const override { return {std::make_shared<Format>(L"Int", std::vector<std::wstring>{L"tint"})}; }
    std::optional<std::wstring> message() const override { return std::wstring(L"never read"); }
    std::shared_ptr<IConverter> create() const override { return std::make_shared<InterruptedImporter>(); }
    void run(const ImportOptions&) override { throw mp::InterruptedException(); }
};
// Position 50 lies behind the probe positions 1 to 3. The INFO test below relies on that order
// when it expects "Int" as the last import format.
const StaticImporter<InterruptedImporter, eQuarnInterface, 50> interruptedImporter;

// The handler lives until exit; its engine module is stopped before the test process ends.
class ReleaseEngine : public ::testing::Environment {
public:
    void TearDown() override { Handler::instance().releaseEngine(); }
};
// GoogleTest takes ownership of the environment, so nothing here may delete it. It is added during
// static initialization, before the test run that calls its TearDown.
const auto* releaseEngine = ::testing::AddGlobalTestEnvironment(new ReleaseEngine);

std::wstring process(const std::wstring& commandText) {
    // A non-empty start value shows that process() replaces the text: leftover or appended output
    // would break the exact comparisons in the tests.
    std::wstring resultText = L"stale";
    Handler::instance().process(commandText, resultText);
    return resultText;
}

Command importOf(const std::wstring& path) {
    Command command;
    command.type = eCommandImport;
    command.importOptions = std::make_shared<ImportOptions>();
    command.importOptions->setPath(path);
    return command;
}

// Goes through handle() alone, so the command's converter stays in the handler until afterHandle()
// is called; process() has released it by the time it returns.
Result handle(const Command& command) {
    Result result;
    Handler::instance().handle(command, result);
    return result;
}

class HandlerInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        test::logFile();
        // The handler outlives each test, so planned failures and call counts must not leak into
        // the next one; the last test expects exactly two starts.
        tesk::testing::reset();
    }
};

TEST_F(HandlerInProcess, ProcessWritesTheResultTextAndReleasesTheConverter) {
    EXPECT_EQ(process(LR"({"type":4})"), LR"({"code":1,"message":"pong","finished":true})");
    EXPECT_EQ(process(LR"({"type":9})"), LR"({"code":3,"message":"Unknown command","finished":false})");
    EXPECT_EQ(process(LR"({"type":2,"importOptions":{"path":"a.tmsg"}})"),
              std::wstring(LR"({"code":2,"message":")") + probe::kSlowMessage + LR"(","finished":true})");
    EXPECT_FALSE(Handler::instance().hasConverter());
}

TEST_F(HandlerInProcess, AnUnreadableCommandIsAnsweredWithTheReadersError) {
    test::LogCapture log;
    // The text stops being JSON at its very first character, hence offset 0; the answer must still
    // be readable as a Result.
    std::wstring answer = process(L"PING");
    Result result;
    std::wistringstream in(answer);
    result.readObject(in);
    EXPECT_EQ(result.code, eResultError);
    EXPECT_FALSE(result.finished);
    EXPECT_NE(result.message.find(L"JSON parse error at offset 0"), std::wstring::npos);
    EXPECT_TRUE(log.has("Exception was caught: JSON parse error at offset 0"));
}

TEST_F(HandlerInProcess, InfoBeforeAnyImportStartsNoEngine) {
    // An earlier test may have started the engine, which would make the hasEngineModule() check
    // below depend on the test order.
    Handler::instance().releaseEngine();
    Command info;
    info.type = eCommandInfo;
    Result result = handle(info);
    EXPECT_EQ(result.code, eResultSuccess);
    EXPECT_TRUE(result.finished);
    EXPECT_FALSE(Handler::instance().hasEngineModule());
    TransvoyInfo record;
    // The INFO answer carries its record as JSON text inside the message, so the message is read
    // as a document of its own.
    std::wistringstream in(result.message);
    record.readObject(in);
    ASSERT_FALSE(record.importFormats.empty());
    EXPECT_EQ(record.importFormats.back()->name(), L"Int");
}

TEST_F(HandlerInProcess, InterruptionGivesCodeFourAndLeavesFinishedCleared) {
    test::LogCapture log;
    Result result = handle(importOf(L"x.tint"));
    EXPECT_EQ(result.code, eResultInterrupted);
    // The converter's own message() text must not show up here: an interrupted run is answered
    // with the fixed word instead.
    EXPECT_EQ(result.message, L"Interrupted");
    EXPECT_FALSE(result.finished);
    EXPECT_TRUE(log.has("Command interrupted"));
    EXPECT_FALSE(log.has("Command finished"));
}

TEST_F(HandlerInProcess, EveryFailedSendOfARunIsCountedIntoTheResult) {
    test::LogCapture log;
    Result result = handle(importOf(L"x.tlost"));
    EXPECT_EQ(result.code, eResultError);
    // The second record fails at its own writer and the other two for want of queues, so 1 + 2 =
    // 3; the two log counts below check this split.
    EXPECT_EQ(result.message, L"3 exchange objects did not reach the parent");
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(Handler::failedSends(), 3u);
    EXPECT_EQ(log.count("Failed to send exchange object to the main application: "
                        "IHandler was not initialized correctly (Object name: ProbeRecord)"),
              2u);
    EXPECT_EQ(log.count("Failed to send exchange object to the main application: probe record refuses to be written "
                        "(Object name: ProbeRecord)"),
              1u);
    // A converter's own error keeps its message.
    EXPECT_EQ(handle(importOf(L"x.tthrow")).code, eResultError);
    // No count line follows the text, which shows that the three lost sends of the .tlost run
    // above are not carried over into a later run.
    EXPECT_EQ(handle(importOf(L"x.tthrow")).message, mp::utf8ToWide(probe::kThrowText));
}

TEST_F(HandlerInProcess, LostSendsAreCountedAfterTheConvertersOwnText) {
    struct Case {
        const wchar_t* path;
        std::wstring firstLine;
    };
    const Case cases[] = {
        {L"x.tlostmsg", std::wstring(probe::kSlowMessage)},
        {L"x.tlostthrow", mp::utf8ToWide(probe::kThrowText)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mp::wideToAnsi(c.path));
        Result result = handle(importOf(c.path));
        // Both rows must end as an error with the count on a second line, so that neither text
        // hides the other.
        EXPECT_EQ(result.code, eResultError);
        EXPECT_EQ(result.message, c.firstLine + L"\n3 exchange objects did not reach the parent");
        EXPECT_TRUE(result.finished);
    }
}

TEST_F(HandlerInProcess, ARecordHoldingANaNIsALostSendNotACutOffText) {
    test::LogCapture log;
    Result result = handle(importOf(L"x.tnan"));
    EXPECT_EQ(result.code, eResultError);
    // The NaN record fails at its writer, before any queue is asked; the sound record after
    // it fails only for want of a running application here.
    EXPECT_EQ(result.message, L"2 exchange objects did not reach the parent");
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(log.count("Failed to send exchange object to the main application: JSON write error: the value holds a "
                        "number that JSON cannot carry (NaN or infinite) (Object name: ExcProductStructure)"),
              1u);
    EXPECT_EQ(log.count("Failed to send exchange object to the main application: "
                        "IHandler was not initialized correctly (Object name: ProbeRecord)"),
              1u);
    EXPECT_FALSE(log.has("Sent exchange object: "));
}

TEST_F(HandlerInProcess, SendingNothingOnlyLogs) {
    test::LogCapture log;
    Handler::sendObject(nullptr);
    EXPECT_TRUE(log.has("Attempt to send null exchange object"));
    // A null object is turned away before the failure path, which would have logged a line of its
    // own.
    EXPECT_FALSE(log.has("Failed to send"));
}

TEST_F(HandlerInProcess, ReceivingWithoutApplicationRaises) {
    // Receiving raises to its caller, whereas a failed send is logged and counted. The explicit
    // try block lets the error's text be checked as well as its type.
    try {
        Handler::receiveObject(0, false);
        FAIL();
    } catch (const mp::SharedMemoryException& error) {
        EXPECT_STREQ(error.what(), "IHandler was not initialized correctly");
    }
}

TEST_F(HandlerInProcess, TheEngineModuleStartsOnceAndRetriesAfterAFailedStart) {
    // Only with the engine released does the next import start the modeller, which the planned
    // failure needs in order to strike.
    Handler::instance().releaseEngine();
    tesk::testing::failCall("api_start_modeller");
    Result failed = handle(importOf(L"a.tok"));
    EXPECT_EQ(failed.code, eResultError);
    EXPECT_EQ(failed.message, L"failed to start TESK modeler.");
    EXPECT_FALSE(failed.finished);
    EXPECT_FALSE(Handler::instance().hasEngineModule());
    // The failed start left no module behind, so the same import tries the start again and now
    // succeeds.
    EXPECT_EQ(handle(importOf(L"a.tok")).code, eResultSuccess);
    EXPECT_TRUE(Handler::instance().hasEngineModule());
    EXPECT_TRUE(Handler::instance().hasConverter());
    Handler::instance().afterHandle();
    EXPECT_FALSE(Handler::instance().hasConverter());
    EXPECT_EQ(handle(importOf(L"b.tok")).code, eResultSuccess);
    // Three imports, two starts: the first failed, the second succeeded and the third reused the
    // running module, which afterHandle() had left in place.
    EXPECT_EQ(tesk::testing::callCount("api_start_modeller"), 2u);
}

}  // namespace
}  // namespace zqk
