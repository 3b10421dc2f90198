// The handler's queue calls against an application running in this process, read and fed by
// the parent view as the parent would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/frame/application.h"
#include "core/frame/exceptions.h"
#include "core/frame/testing/in_process_application.h"
#include "core/spine/handler.h"
#include "core/spine/testing/in_process_parent.h"
#include "mz_voy/testing/log_capture.h"
#include "probe_record.h"
#include "tesk/test_builder.h"
#include "zqk_api/exc/block_geometry.h"

namespace zqk {
namespace {

std::shared_ptr<probe::ProbeRecord> probeRecord(int sender, int sequence, std::wstring text) {
    auto record = std::make_shared<probe::ProbeRecord>();
    record->sender = sender;
    record->sequence = sequence;
    record->text = std::move(text);
    return record;
}

class InProcessSeam : public ::testing::Test {
protected:
    void SetUp() override { mz_voy::testing::logFile(); }
};

TEST_F(InProcessSeam, RecordsSentFromSeveralThreadsReachTheParentWholeAndInOrder) {
    // Small messages and few of them: long texts cross in many pieces and the senders block.
    testing::InProcessTask task{mp::testing::InProcessApplication({}, {8, 512})};
    constexpr int kSenders = 4;
    constexpr int kRecords = 40;
    const std::size_t pieceUnits = task.application.out().maxMessageLength();
    const auto textOf = [&](int sender, int sequence) {
        // Every fourth record several pieces long; the rest fit one message.
        const std::size_t length = sequence % 4 == 0 ? pieceUnits * 3 + static_cast<std::size_t>(sequence) : 20;
        std::wstring text = L"s" + std::to_wstring(sender) + L"#" + std::to_wstring(sequence) + L"\U0001F600";
        while (text.size() < length) text.push_back(static_cast<wchar_t>(L'a' + (sender + text.size()) % 26));
        return text;
    };
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s)
        senders.emplace_back([&, s] {
            for (int i = 0; i < kRecords; ++i) Handler::sendObject(probeRecord(s, i, textOf(s, i)));
        });
    std::vector<int> nextSequence(kSenders, 0);
    for (int n = 0; n < kSenders * kRecords; ++n) {
        auto record = std::dynamic_pointer_cast<probe::ProbeRecord>(task.parent.next(10000));
        ASSERT_TRUE(record) << "record " << n << " did not come";
        ASSERT_GE(record->sender, 0);
        ASSERT_LT(record->sender, kSenders);
        EXPECT_EQ(record->sequence, nextSequence[record->sender]) << "a sender's records out of order";
        EXPECT_EQ(record->text, textOf(record->sender, record->sequence));
        ++nextSequence[record->sender];
    }
    for (auto& sender : senders) sender.join();
    EXPECT_FALSE(task.parent.next(0));
}

TEST_F(InProcessSeam, TheParentViewTakesOverAGeometryBufferAndRemovesItWhenItGoes) {
    tesk::testing::ModellerScope modeller;
    ENTITY_LIST boxes;
    boxes.add(tesk::testing::makeBox(2.0));
    std::wstring readName;
    std::wstring unreadName;
    std::shared_ptr<ExcBlockGeometry> keptByTheTest;
    {
        testing::InProcessTask task;
        for (std::wstring* name : {&readName, &unreadName}) {
            auto geometry = std::make_shared<ExcBlockGeometry>();
            ASSERT_TRUE(geometry->setGeometry(boxes, true));
            *name = geometry->bufferName();
            Handler::sendObject(geometry);
            EXPECT_FALSE(geometry->owns()) << "the sent buffer is the receiver's";
        }
        // Both senders' objects are gone: the buffers wait for the parent.
        ASSERT_TRUE(ExcBlockGeometry::bufferExists(readName));
        ASSERT_TRUE(ExcBlockGeometry::bufferExists(unreadName));
        keptByTheTest = std::dynamic_pointer_cast<ExcBlockGeometry>(task.parent.next(0));
        ASSERT_TRUE(keptByTheTest);
        EXPECT_EQ(keptByTheTest->bufferName(), readName);
        EXPECT_TRUE(keptByTheTest->owns());
        ENTITY_LIST restored;
        EXPECT_TRUE(keptByTheTest->getGeometry(restored));
        EXPECT_EQ(restored.count(), 1);
        api_del_entity_list(restored);
        EXPECT_EQ(task.parent.takenBuffers(), std::vector<std::wstring>{readName});
    }
    // Gone with the view, the one the test still holds and the one never read alike.
    EXPECT_FALSE(ExcBlockGeometry::bufferExists(readName));
    EXPECT_FALSE(ExcBlockGeometry::bufferExists(unreadName));
    api_del_entity_list(boxes);
}

TEST_F(InProcessSeam, ReceiveObjectGetsWhatTheParentSent) {
    testing::InProcessTask task{mp::testing::InProcessApplication({8, 512}, {})};
    const std::wstring longText(task.application.in().maxMessageLength() * 2 + 5, L'\u00e9');
    task.parent.send(probeRecord(1, 2, L"short"));
    task.parent.send(probeRecord(3, 4, longText));
    for (const auto& expected : {probeRecord(1, 2, L"short"), probeRecord(3, 4, longText)}) {
        std::shared_ptr<IExchangeObject> object = Handler::receiveObject(0, false);
        ASSERT_TRUE(object);
        ASSERT_TRUE(object->load());
        auto record = std::dynamic_pointer_cast<probe::ProbeRecord>(object);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->sender, expected->sender);
        EXPECT_EQ(record->sequence, expected->sequence);
        EXPECT_EQ(record->text, expected->text);
    }
}

TEST_F(InProcessSeam, AnEmptyInQueueGivesNothingWithoutLookingForANamedOne) {
    testing::InProcessTask task;
    mz_voy::testing::LogCapture log;
    EXPECT_FALSE(Handler::receiveObject(0, false));
    EXPECT_EQ(log.count(2, ""), 0u) << log.text();
}

TEST_F(InProcessSeam, TheStopFlagDrivesTheInterruptionCheck) {
    mp::testing::InProcessApplication application;
    EXPECT_FALSE(mp::isInterrupted());
    EXPECT_NO_THROW(mp::checkInterruption());
    application.requestStop();
    EXPECT_TRUE(mp::isInterrupted());
    EXPECT_THROW(mp::checkInterruption(), mp::InterruptedException);
    application.clearStop();
    EXPECT_NO_THROW(mp::checkInterruption());
}

TEST_F(InProcessSeam, WithoutARunningApplicationEveryQueueCallReportsIt) {
    { mp::testing::InProcessApplication gone; }
    ASSERT_EQ(mp::Application::s_instance.load(), nullptr);
    const struct {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"checkInterruption", [] { mp::checkInterruption(); }},
        {"isInterrupted", [] { (void)mp::isInterrupted(); }},
        {"receiveObject", [] { (void)Handler::receiveObject(0, false); }},
        {"outQueue", [] { (void)mp::Application::outQueue(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const mp::SharedMemoryException& error) {
            EXPECT_STREQ(error.what(), "IHandler was not initialized correctly");
        }
    }
    mz_voy::testing::LogCapture log;
    const std::size_t failedBefore = Handler::failedSends();
    Handler::sendObject(probeRecord(0, 0, L"lost"));
    EXPECT_EQ(Handler::failedSends(), failedBefore + 1);
    EXPECT_TRUE(log.has("IHandler was not initialized correctly (Object name: ProbeRecord)"));
}

}  // namespace
}  // namespace zqk
