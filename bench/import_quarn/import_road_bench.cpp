// The import road's own cost: one result through submit, work item, promise and finalizer
// wait beside a bare pool task with a future; and a 512-part import through the engine's
// spooler beside the in-process part loop on the same model. Kernel worker threads on.
#include "core/frame/testing/in_process_application.h"
#include "core/spine/engine_module.h"
#include "core/spine/thread_pool.h"
#include "import_quarn/testing/test_importer.h"
#include "ostrel/model/generator.h"
#include "support/out_queue_drainer.h"
#include "parts_model.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using zqk::ostrel::quarn::Finalizer;
using zqk::ostrel::quarn::IResult;
using zqk::ostrel::quarn::testing::FormatChoice;
using zqk::ostrel::quarn::testing::TestImporter;

constexpr std::size_t kParts = 512;

// Four kernel worker threads unless the environment asks for another number.
bool withFourKernelThreads() {
    ::setenv(zqk::kThreadsCountVariable, "4", 0);
    return true;
}

// The engine module with the kernel's worker pool, a running application, and a parent that
// reads everything the imports send.
class Task {
public:
    Task() : m_module(withFourKernelThreads()), m_model(writePartsModel(kParts, "import_road_bench")) {}
    ~Task() { std::filesystem::remove_all(m_model.parent_path()); }
    const std::filesystem::path& model() const { return m_model; }

private:
    zqk::QobOstQuarn m_module;
    mp::testing::InProcessApplication m_application;
    std::filesystem::path m_model;
    OutQueueDrainer m_drainer{m_application.out()};
};

Task& task() {
    static Task instance;
    return instance;
}

// A stage of `batch` results that no converter takes: what the road adds per result.
void BM_RoadPerResult(benchmark::State& state) {
    task();
    TestImporter importer;
    importer.makePool();
    const auto batch = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        auto finalizer = std::make_shared<Finalizer>(5);
        for (std::size_t i = 0; i < batch; ++i) {
            auto result = std::make_shared<IResult>();
            finalizer->addDependency(result);
            importer.submitSubTask(result);
        }
        importer.submitFinalizer(finalizer);
        importer.waitForFinalizers();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch));
}
BENCHMARK(BM_RoadPerResult)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same number of empty tasks on the same pool, each awaited through its future.
void BM_EnqueueTaskWithFuture(benchmark::State& state) {
    task();
    auto pool = std::make_shared<zqk::ThreadPool>();
    const auto batch = static_cast<std::size_t>(state.range(0));
    std::vector<std::future<void>> futures;
    futures.reserve(batch);
    for (auto _ : state) {
        for (std::size_t i = 0; i < batch; ++i) futures.push_back(pool->enqueueTask([] {}));
        for (auto& future : futures) future.get();
        futures.clear();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch));
}
BENCHMARK(BM_EnqueueTaskWithFuture)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond)->UseRealTime();

void importParts(benchmark::State& state, bool throughSpooler) {
    Task& t = task();
    zqk::ImportOptions options;
    options.setPath(t.model().wstring());
    FormatChoice choice;
    choice.multiProcess = throughSpooler;
    for (auto _ : state) {
        TestImporter importer(choice);
        importer.run(options);
    }
    state.counters["parts"] = static_cast<double>(kParts);
}

void BM_ImportPartsThroughSpooler(benchmark::State& state) { importParts(state, true); }
BENCHMARK(BM_ImportPartsThroughSpooler)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportPartsInProcess(benchmark::State& state) { importParts(state, false); }
BENCHMARK(BM_ImportPartsInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
