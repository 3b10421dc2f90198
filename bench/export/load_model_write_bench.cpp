// The engine's write of the model for load alone (parent/load_model.h), in process: the
// structure, parts, bodies and visualization built once by the newer-API XQRM exporter
// (its receive loop and tasks, inline), then the one write call an export ends with, timed
// on its own. The export through the real worker (load_model_export_bench.cpp, the same
// program) makes this call on its main thread after every task, so however many kernel
// threads it has, this time stays in the export's: it bounds what the pool can take off.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>

#include "core/spine/testing/in_process_parent.h"
#include "export/quarn/xqrm_exporter.h"
#include "ostrel/quarn/product_structure_exporter.h"
#include "parent/load_model.h"
#include "tesk/test_builder.h"

namespace {

void BM_LoadModelEngineWrite(benchmark::State& state) {
    tesk::testing::ModellerScope modeller;
    const parent::LoadModel model = parent::loadModel();
    // Room for the whole stream, so it is queued before the exporter starts receiving.
    zqk::testing::InProcessTask task{mp::testing::InProcessApplication({65536, 64 * 1024}, {})};
    for (const auto& object : model.builder.objects()) task.parent.send(object);
    zqk::ostrel::quarn::XqrmExporter exporter;
    exporter.receiveAndBuild({});
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("zqk-load-write-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const QOBOstWString path((folder / "load.xqrm").wstring());
    for (auto _ : state) {
        const QOBOstResult result = QOBOstProductStructureExporter().ExportWithPolicy(exporter.enginePolicy(),
                                                                                      exporter.engineStructure(), path);
        if (!result.IsSuccess()) {
            state.SkipWithError("the engine refused the write");
            break;
        }
    }
    std::error_code unsized;
    const auto written = std::filesystem::file_size(folder / "load.xqrm", unsized);
    if (!unsized) state.counters["file_MB"] = static_cast<double>(written) / 1e6;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadModelEngineWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
