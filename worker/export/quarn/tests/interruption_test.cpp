// An EXPORT interrupted while the receive loop waits for more: the run ends as interrupted,
// no task outlives it, and whatever the tasks had built is gone with the exporter.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "export/quarn/vda_exporter.h"
#include "export_fixture.h"

namespace zqk::ostrel::quarn::testing {
namespace {

using parent::ExportStreamBuilder;

using Interruption = ThreadedExport;

TEST_P(Interruption, EndsTheRunAsInterruptedWithNothingWrittenAndNothingLeft) {
    ExportStreamBuilder builder(L"product");
    const auto sub = builder.addAssembly(L"sub");
    builder.addReference(ExportStreamBuilder::kRoot, sub);
    builder.addReference(sub, builder.addPart(L"bolt", {1.0, 2.0}));
    builder.addReference(sub, builder.addPart(L"nut", {0.5}));
    auto objects = builder.objects();
    objects.pop_back();  // no stage end: the loop waits for more
    send(objects);

    const mz_voy::testing::LogCapture log;
    std::thread stopper([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (log.count(5, "Received exchange object: ") < objects.size() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        task->application.requestStop();
    });
    const RunEnd end = run<VdaExporter>(optionsFor(target("interrupted.vda")));
    stopper.join();
    task->application.clearStop();

    EXPECT_EQ(end.kind, RunEnd::Interrupted) << end.message;
    EXPECT_EQ(logCount(2, "Application interrupted"), 1u);
    EXPECT_EQ(logCount(5, "Total exporter time: "), 1u) << "the run's end waited for its tasks";
    EXPECT_FALSE(std::filesystem::exists(target("interrupted.vda")));
}

INSTANTIATE_TEST_SUITE_P(Threads, Interruption, ::testing::Values(Threads::Off, Threads::On), threadsName);

}  // namespace
}  // namespace zqk::ostrel::quarn::testing
