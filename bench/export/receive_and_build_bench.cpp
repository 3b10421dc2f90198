// Receiving an assembly stream and building its kernel models (the engine's write left out),
// beside a bare loop that receives the same envelopes and restores their geometry through
// kernel calls alone. Target: the exporter within 1.5 times the bare loop.
//
// 1 000 parts in 5 000 named instances under 100 sub-assemblies. Every iteration sends fresh
// envelopes (a received geometry's buffer goes with the object that took it over), so the
// sending is paused out of the measure.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/spine/handler.h"
#include "core/spine/testing/in_process_parent.h"
#include "export/connect/vda_exporter.h"
#include "parent/export_stream.h"
#include "tesk/test_builder.h"
#include "zqk_api/exc/control.h"

namespace {

constexpr int kParts = 1000;
constexpr int kInstances = 5000;
constexpr int kSubassemblies = 100;

const parent::ExportStreamBuilder& stream() {
    static const parent::ExportStreamBuilder builder = parent::ExportStreamBuilder::manyParts(kParts, kInstances,
                                                                                              kSubassemblies);
    return builder;
}

// Room for the whole stream, so it can be queued before the measured part starts.
std::unique_ptr<zqk::testing::InProcessTask> queuedTask() {
    auto task = std::unique_ptr<zqk::testing::InProcessTask>(
        new zqk::testing::InProcessTask{mp::testing::InProcessApplication({8192, 64 * 1024}, {})});
    for (const auto& object : stream().objects()) task->parent.send(object);
    return task;
}

void BM_ExporterReceivesAndBuilds(benchmark::State& state) {
    tesk::testing::ModellerScope modeller;
    for (auto _ : state) {
        state.PauseTiming();
        auto task = queuedTask();
        state.ResumeTiming();
        {
            zqk::ostrel::connect::VdaExporter exporter;
            exporter.receiveAndBuild({});
            benchmark::DoNotOptimize(exporter.rootModels());
        }  // the models and their entities are freed here, inside the measure
        state.PauseTiming();
        task.reset();
        state.ResumeTiming();
    }
}

void BM_BareLoopReceivesAndRestores(benchmark::State& state) {
    tesk::testing::ModellerScope modeller;
    for (auto _ : state) {
        state.PauseTiming();
        auto task = queuedTask();
        state.ResumeTiming();
        {
            std::vector<std::shared_ptr<zqk::IExchangeObject>> kept;
            ENTITY_LIST entities;
            for (;;) {
                auto object = zqk::Handler::receiveObject(2000);
                if (!object) continue;
                if (auto geometry = std::dynamic_pointer_cast<zqk::ExcBlockGeometry>(object)) {
                    geometry->own(true);
                    if (!geometry->isLoaded()) geometry->load();
                    geometry->getGeometry(entities);
                } else if (auto structure = std::dynamic_pointer_cast<zqk::ExcProductStructure>(object)) {
                    if (!structure->isLoaded()) structure->load();
                } else if (std::dynamic_pointer_cast<zqk::ExcStageFinished>(object)) {
                    break;
                }
                kept.push_back(std::move(object));
            }
            benchmark::DoNotOptimize(entities.count());
            api_del_entity_list(entities);
        }
        state.PauseTiming();
        task.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ExporterReceivesAndBuilds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLoopReceivesAndRestores)->Unit(benchmark::kMillisecond);

}  // namespace
