// The handler in this process, mostly without a running application: no queues, so every
// send fails, which is what some of these cases need. The receiving case runs an in-process
// application whose in queue it opens on a named queue.
#include "core/spine/handler.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/frame/application.h"
#include "core/spine/converter_registry.h"
#include "core/frame/encoding.h"
#include "core/frame/exceptions.h"
#include "core/frame/message_queue.h"
#include "core/frame/testing/in_process_application.h"
#include "core/frame/testing/test_names.h"
#include "zqk_api/envelope_text.h"
#include "zqk_api/transvoy_info.h"
#include "mz_voy/testing/log_capture.h"
#include "probe_converters.h"
#include "probe_record.h"
#include "tesk/test_hooks.h"

namespace zqk {
namespace {

// Raises the interruption exception from its run, as the interruption check would.
class InterruptedImporter : public IImportConverter {
public:
    std::wstring name() const override { return L"Interrupted importer"; }
    FormatList formats() const override {
        return {std::make_shared<Format>(L"Int", std::vector<std::wstring>{L"tint"})};
    }
    std::optional<std::wstring> message() const override { return std::wstring(L"never read"); }
    std::shared_ptr<IConverter> create() const override { return std::make_shared<InterruptedImporter>(); }
    void run(const ImportOptions&) override { throw mp::InterruptedException(); }
};
const StaticImporter<InterruptedImporter, eQuarnInterface, 50> interruptedImporter;

// Availability and formats fixed by the type, for the rules by which INFO counts a converter.
template <bool Available, bool HasFormats>
class InfoCaseImporter : public IImportConverter {
public:
    std::wstring name() const override {
        return std::wstring(Available ? L"Available" : L"Unavailable") +
               (HasFormats ? L" importer with formats" : L" importer without formats");
    }
    FormatList formats() const override {
        if (!HasFormats) return {};
        return {std::make_shared<Format>(name(), std::vector<std::wstring>{L"tinfo"})};
    }
    bool isAvailable() const override { return Available; }
    std::optional<std::wstring> message() const override { return std::nullopt; }
    std::shared_ptr<IConverter> create() const override { return std::make_shared<InfoCaseImporter>(); }
    void run(const ImportOptions&) override {}
};

// The handler lives until exit; its engine module is stopped before the test process ends.
class ReleaseEngine : public ::testing::Environment {
public:
    void TearDown() override { Handler::instance().releaseEngine(); }
};
const auto* releaseEngine = ::testing::AddGlobalTestEnvironment(new ReleaseEngine);

std::wstring process(const std::wstring& commandText) {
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

Result handle(const Command& command) {
    Result result;
    Handler::instance().handle(command, result);
    return result;
}

class HandlerInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        mz_voy::testing::logFile();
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
    mz_voy::testing::LogCapture log;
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
    Handler::instance().releaseEngine();
    Command info;
    info.type = eCommandInfo;
    Result result = handle(info);
    EXPECT_EQ(result.code, eResultSuccess);
    EXPECT_TRUE(result.finished);
    EXPECT_FALSE(Handler::instance().hasEngineModule());
    TransvoyInfo record;
    std::wistringstream in(result.message);
    record.readObject(in);
    ASSERT_FALSE(record.importFormats.empty());
    EXPECT_EQ(record.importFormats.back()->name(), L"Int");
}

TEST_F(HandlerInProcess, InfoCountsAConverterAvailableOnlyWhenItAlsoHasFormats) {
    constexpr int kInterface = 4301;
    const StaticImporter<InfoCaseImporter<true, true>, kInterface, 1> listed;
    const StaticImporter<InfoCaseImporter<true, false>, kInterface, 2> formatless;
    const StaticImporter<InfoCaseImporter<false, true>, kInterface, 3> unavailable;
    mz_voy::testing::LogCapture log;
    Command info;
    info.type = eCommandInfo;
    info.internalInterface = kInterface;
    Result result = handle(info);
    ASSERT_EQ(result.code, eResultSuccess);
    TransvoyInfo record;
    std::wistringstream in(result.message);
    record.readObject(in);
    ASSERT_EQ(record.importFormats.size(), 1u);
    EXPECT_EQ(record.importFormats[0]->name(), L"Available importer with formats");
    struct Case {
        const char* converter;
        const char* line;
    };
    const Case cases[] = {
        {"Available importer with formats", "Available importer with formats OK"},
        {"Available importer without formats", "Available importer without formats NOT AVAILABLE"},
        {"Unavailable importer with formats", "Unavailable importer with formats NOT AVAILABLE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.converter);
        EXPECT_EQ(log.count(c.converter), 1u);
        EXPECT_TRUE(log.has(c.line));
    }
}

TEST_F(HandlerInProcess, TheConverterIsKeptAfterItsRunWhetherItReturnedOrRaised) {
    struct Case {
        const wchar_t* path;
        int code;
        bool kept;
    };
    const Case cases[] = {
        {L"a.tok", eResultSuccess, true},       {L"a.tmsg", eResultSuccessWithMessage, true},
        {L"a.tthrow", eResultError, true},      {L"a.pdf", eResultError, false},  // no converter accepts the path
        {L"a.tint", eResultInterrupted, false},  // the interruption leaves before the converter is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mp::wideToAnsi(c.path));
        Handler::instance().afterHandle();
        EXPECT_EQ(handle(importOf(c.path)).code, c.code);
        EXPECT_EQ(Handler::instance().hasConverter(), c.kept);
    }
    Handler::instance().afterHandle();
}

TEST_F(HandlerInProcess, InterruptionGivesCodeFourAndLeavesFinishedCleared) {
    mz_voy::testing::LogCapture log;
    Result result = handle(importOf(L"x.tint"));
    EXPECT_EQ(result.code, eResultInterrupted);
    EXPECT_EQ(result.message, L"Interrupted");
    EXPECT_FALSE(result.finished);
    EXPECT_TRUE(log.has("Command interrupted"));
    EXPECT_FALSE(log.has("Command finished"));
}

TEST_F(HandlerInProcess, EveryFailedSendOfARunIsCountedIntoTheResult) {
    mz_voy::testing::LogCapture log;
    Result result = handle(importOf(L"x.tlost"));
    EXPECT_EQ(result.code, eResultError);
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
        EXPECT_EQ(result.code, eResultError);
        EXPECT_EQ(result.message, c.firstLine + L"\n3 exchange objects did not reach the parent");
        EXPECT_TRUE(result.finished);
    }
}

TEST_F(HandlerInProcess, ARecordHoldingANaNIsALostSendNotACutOffText) {
    mz_voy::testing::LogCapture log;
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
    mz_voy::testing::LogCapture log;
    Handler::sendObject(nullptr);
    EXPECT_TRUE(log.has("Attempt to send null exchange object"));
    EXPECT_FALSE(log.has("Failed to send"));
}

TEST_F(HandlerInProcess, ReceivingWithoutApplicationRaises) {
    try {
        Handler::receiveObject(0, false);
        FAIL();
    } catch (const mp::SharedMemoryException& error) {
        EXPECT_STREQ(error.what(), "IHandler was not initialized correctly");
    }
}

TEST_F(HandlerInProcess, ReceivingTriesOnceMoreThroughAFreshHandleOnTheQueuesName) {
    const std::wstring name = mp::testing::uniqueName(L"spine-in");
    mp::MessageQueue parentSide;
    parentSide.create(name, 8, 4096);
    mp::testing::InProcessApplication application;
    application.in().open(name);
    // The parent made the queue anew under the same name: the application's handle still
    // holds the old one, and only a handle opened by name reaches the message.
    parentSide.close();
    parentSide.create(name, 8, 4096);
    auto sent = std::make_shared<probe::ProbeRecord>();
    sent->sequence = 7;
    sent->text = L"through the second handle";
    ASSERT_TRUE(parentSide.send(zqk::envelopeText(sent)));
    mz_voy::testing::LogCapture log;
    std::shared_ptr<IExchangeObject> object = Handler::receiveObject(0, false);
    ASSERT_TRUE(object);
    object->load();
    auto record = std::dynamic_pointer_cast<probe::ProbeRecord>(object);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->sequence, 7);
    EXPECT_EQ(record->text, L"through the second handle");
    EXPECT_TRUE(log.has("Additional message queue instance has read a message!!!"));
}

TEST_F(HandlerInProcess, TheEngineModuleStartsOnceAndRetriesAfterAFailedStart) {
    Handler::instance().releaseEngine();
    tesk::testing::failCall("api_start_modeller");
    Result failed = handle(importOf(L"a.tok"));
    EXPECT_EQ(failed.code, eResultError);
    EXPECT_EQ(failed.message, L"failed to start TESK modeler.");
    EXPECT_FALSE(failed.finished);
    EXPECT_FALSE(Handler::instance().hasEngineModule());
    EXPECT_EQ(handle(importOf(L"a.tok")).code, eResultSuccess);
    EXPECT_TRUE(Handler::instance().hasEngineModule());
    EXPECT_TRUE(Handler::instance().hasConverter());
    Handler::instance().afterHandle();
    EXPECT_FALSE(Handler::instance().hasConverter());
    EXPECT_EQ(handle(importOf(L"b.tok")).code, eResultSuccess);
    EXPECT_EQ(tesk::testing::callCount("api_start_modeller"), 2u);
}

}  // namespace
}  // namespace zqk
