// An interruption in the middle of the structure walk, with the parent reading on its own thread.
#include "core/frame/exceptions.h"
#include "core/spine/testing/in_process_parent.h"
#include "import_quarn/testing/test_importer.h"
#include "model_files.h"
#include "ostrel/test_hooks.h"
#include "received_objects.h"

#include <gtest/gtest.h>

#include <thread>

namespace zqk::ostrel::quarn {
namespace {

using testing::TestImporter;

TEST(ProductStructureConversion, AnInterruptionDuringTheWalkSendsNoStructure) {
    // The out queue holds one message: the second colour report waits for the parent, which
    // sets the stop flag before it takes the first, so the stop comes in the middle of the walk.
    ::ostrel::testing::reset();
    mp::testing::InProcessApplication application({}, {1, 64 * 1024});
    zqk::testing::InProcessParent parent(application);
    ::ostrel::testing::failCall("QOBOstInputPSInstance::GetRGBColor", 1, 3);
    std::vector<std::shared_ptr<IExchangeObject>> received;
    std::thread parentThread([&] {
        while (::ostrel::testing::callCount("QOBOstInputPSInstance::GetRGBColor") < 2) std::this_thread::yield();
        application.requestStop();
        while (received.size() < 2)
            if (auto object = parent.next(-1)) received.push_back(object);
    });
    TestImporter walker;
    EXPECT_THROW(walker.convertStructure(modelFile("fields.vlkproduct")), mp::InterruptedException);
    parentThread.join();
    for (const auto& object : parent.drain()) received.push_back(object);

    const Received sorted = classify(received);
    EXPECT_TRUE(sorted.structures.empty());
    EXPECT_EQ(sorted.messages.size(), 2u);
    EXPECT_EQ(::ostrel::testing::callCount("QOBOstInputPSInstance::GetRGBColor"), 2u) << "the walk went on";
    ::ostrel::testing::reset();
}

}  // namespace
}  // namespace zqk::ostrel::quarn
