// The receive loop through the in-process application: what it hands on and where it stops.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/spine/handler.h"
#include "core/spine/testing/in_process_parent.h"
#include "export/common/receive_loop.h"
#include "zqk_api/exc/control.h"

namespace zqk::exp {
namespace {

class ReceiveLoop : public ::testing::Test {
protected:
    // The names of the objects handed on, in the order they came.
    std::vector<std::wstring> receive() {
        std::vector<std::wstring> names;
        // The empty first callable never raises a stop, so the loop can end here only at a
        // stage-finished object.
        receiveUntilStageFinished([] {}, [&](const auto& object) { names.push_back(object->objectName()); });
        return names;
    }

    // GoogleTest builds a new fixture for each test, so each one gets its own task.
    zqk::testing::InProcessTask task;
};

TEST_F(ReceiveLoop, HandsOnEveryObjectUpToTheStageEndAndLeavesWhatCameAfter) {
    task.parent.send(std::make_shared<ExcProgress>());
    task.parent.send(std::make_shared<ExcMessage>(L"note"));
    task.parent.send(std::make_shared<ExcStageFinished>(7));
    task.parent.send(std::make_shared<ExcMessage>(L"for the next command"));
    // The stage end is itself handed on, so three of the four sent objects are expected.
    EXPECT_EQ(receive(),
              (std::vector<std::wstring>{ExcProgress::objName(), ExcMessage::objName(), ExcStageFinished::objName()}));
    const auto left = Handler::receiveObject(0);
    // An assertion rather than an expectation, because the next line dereferences the pointer.
    ASSERT_TRUE(left);
    EXPECT_EQ(left->objectName(), ExcMessage::objName());
}

TEST_F(ReceiveLoop, AStopRaisedBeforeAWaitEndsTheLoopWithoutTakingAnything) {
    task.parent.send(std::make_shared<ExcStageFinished>(1));
    std::size_t handedOn = 0;
    // The first callable throws while a stage end is already queued, so a loop that received
    // before checking for a stop would count one object here.
    EXPECT_THROW(receiveUntilStageFinished([] { throw std::runtime_error("stop"); }, [&](const auto&) { ++handedOn; }),
                 std::runtime_error);
    EXPECT_EQ(handedOn, 0u);
    // The queued object must still be there to take.
    EXPECT_TRUE(Handler::receiveObject(0));
}

}  // namespace
}  // namespace zqk::exp
