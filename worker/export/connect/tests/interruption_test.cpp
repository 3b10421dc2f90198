// An EXPORT interrupted while the receive loop waits for more, run through the command handler
// in this process: the command ends as interrupted, and whatever the exporter had received or
// built is gone with it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "core/frame/encoding.h"
#include "core/spine/converter_registry.h"
#include "core/spine/handler.h"
#include "export/connect/vda_exporter.h"
#include "core/frame/testing/test_names.h"
#include "export_fixture.h"
#include "mz_voy/testing/log_capture.h"
#include "zqk_api/command.h"

namespace zqk::ostrel::connect::testing {
namespace {

using parent::ExportStreamBuilder;

// An interface of this test's own, so the handler finds exactly this exporter.
constexpr int kInterface = 4311;
const StaticExporter<VdaExporter, kInterface, 1> registeredVda;

struct InterruptedStream {
    const char* what;
    std::function<std::vector<std::shared_ptr<IExchangeObject>>(ExportStreamBuilder&)> objects;
    bool modelsBuilt;  // before the stop
};

class Interruption : public ConnectExportTest, public ::testing::WithParamInterface<InterruptedStream> {
protected:
    // Stops the task once the handler has taken `count` objects, so nothing is left unread
    // in the in queue and the loop is waiting for the next when the flag comes.
    void stopOnceReceived(const mz_voy::testing::LogCapture& log, std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (log.count(5, "Received exchange object: ") < count) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the handler never took the objects";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        modelsAtStop.store(tesk::testing::liveModelCount());
        task->application.requestStop();
    }

    std::atomic<std::size_t> modelsAtStop{0};
};

TEST_P(Interruption, EndsTheCommandAsInterruptedAndLeavesNoKernelDataOrBuffer) {
    ExportStreamBuilder builder(L"product");
    const auto sub = builder.addAssembly(L"sub");
    builder.addReference(ExportStreamBuilder::kRoot, sub);
    builder.addReference(sub, builder.addPart(L"bolt", {1.0, 2.0}));
    builder.addReference(sub, builder.addPart(L"nut", {0.5}));
    const auto objects = GetParam().objects(builder);
    const std::size_t modelsAtStart = tesk::testing::liveModelCount();
    send(objects);  // no stage end: the loop waits for more

    Command command;
    command.type = eCommandExport;
    command.internalInterface = kInterface;
    command.exportOptions = std::make_shared<ExportOptions>();
    command.exportOptions->setPath(L"interrupted.vda");
    const mz_voy::testing::LogCapture log;
    std::thread stopper([&] { stopOnceReceived(log, objects.size()); });
    Result result;
    Handler::instance().handle(command, result);
    stopper.join();

    EXPECT_EQ(result.code, eResultInterrupted) << mp::wideToAnsi(result.message);
    EXPECT_EQ(result.message, L"Interrupted");
    EXPECT_EQ(log.count(2, "Application interrupted"), 1u);
    EXPECT_EQ(modelsAtStop.load() > modelsAtStart, GetParam().modelsBuilt);
    EXPECT_FALSE(std::filesystem::exists("interrupted.vda"));
    // The handler lets the exporter go after the result; the fixture then counts what is left.
    Handler::instance().afterHandle();
    Handler::instance().releaseEngine();
    task->application.clearStop();
}

INSTANTIATE_TEST_SUITE_P(Cases, Interruption,
                         ::testing::Values(InterruptedStream{"structure and geometry",
                                                             [](ExportStreamBuilder& builder) {
                                                                 auto objects = builder.objects();
                                                                 objects.pop_back();  // the stage end
                                                                 return objects;
                                                             },
                                                             true},
                                           InterruptedStream{"geometry before any structure",
                                                             [](ExportStreamBuilder& builder) {
                                                                 const auto geometries = builder.geometries();
                                                                 return std::vector<std::shared_ptr<IExchangeObject>>(
                                                                     geometries.begin(), geometries.end());
                                                             },
                                                             false}),
                         [](const auto& info) { return mp::testing::caseName(info.param.what); });

}  // namespace
}  // namespace zqk::ostrel::connect::testing
