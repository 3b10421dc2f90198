// `zqk-parent export --objects` of a load model (hundreds of parts with geometry) against the
// real worker on interface 0, beside the parent library streaming the same envelopes from
// memory in the same run. Both start a worker, pass the handshake, export the model to an
// XQRM file and close the worker; the program reads the envelope file and makes the geometry
// buffers on top, which the library's side has made before its clock starts.
// Target: the program within 1.3 times the library.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/frame/encoding.h"
#include "parent/envelope_file.h"
#include "parent/export_stream.h"
#include "parent/kept_stream.h"
#include "parent/worker_client.h"
#include "parent/worker_process.h"
#include "tesk/test_builder.h"

namespace fs = std::filesystem;

namespace {

// The load model: many parts with geometry in many named instances.
constexpr int kParts = 300;
constexpr int kInstances = 900;
constexpr int kSubassemblies = 30;
constexpr std::chrono::seconds kExportTime{300};

struct LoadModel {
    fs::path folder = fs::temp_directory_path() / ("zqk-cli-export-bench-" + std::to_string(::getpid()));
    fs::path envelopes = folder / "load.envelopes";
    std::vector<parent::KeptObject> objects;

    LoadModel() {
        tesk::testing::ModellerScope modeller;
        const parent::ExportStreamBuilder builder = parent::ExportStreamBuilder::manyParts(kParts, kInstances,
                                                                                           kSubassemblies);
        for (const auto& object : builder.objects()) objects.push_back(parent::keepObject(*object));
        fs::create_directories(folder);
        parent::writeEnvelopeFile(envelopes, objects);
    }
    ~LoadModel() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

const LoadModel& loadModel() {
    static const LoadModel model;
    return model;
}

void BM_CliExportObjects(benchmark::State& state) {
    const LoadModel& model = loadModel();
    const fs::path target = model.folder / "cli.xqrm";
    parent::ProcessOptions options;
    options.program = ZQK_PARENT_CLI;
    options.arguments = {"--worker", ZQK_OST,         "export",    "--interface",
                         "0",        target.string(), "--objects", model.envelopes.string()};
    options.outputFile = (model.folder / "cli.txt").string();
    options.environment["MZ_VOY_LOG_LEVEL"] = std::nullopt;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        parent::WorkerProcess cli = parent::WorkerProcess::start(options);
        const auto status = cli.waitFor(kExportTime);
        const auto ended = std::chrono::steady_clock::now();
        if (!status || !status->exited || status->code != 0) {
            state.SkipWithError("zqk-parent export did not succeed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(ended - started).count());
    }
    state.counters["objects"] = static_cast<double>(model.objects.size());
}
BENCHMARK(BM_CliExportObjects)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LibraryExportFromMemory(benchmark::State& state) {
    const LoadModel& model = loadModel();
    const fs::path target = model.folder / "library.xqrm";
    int round = 0;
    for (auto _ : state) {
        const parent::ExportStream stream = parent::exportStreamOf(model.objects);
        parent::SessionOptions options;
        options.workerProgram = ZQK_OST;
        options.taskId = mp::utf8ToWide("benchcliexport" + std::to_string(::getpid()) + "-" + std::to_string(++round));
        options.handshakeSuffix = "7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c";
        options.process.ownProcessGroup = true;
        options.process.environment["MZ_VOY_LOG_LEVEL"] = std::nullopt;
        const auto started = std::chrono::steady_clock::now();
        parent::ParentSession session(options);
        session.start();
        if (!session.handshake()) {
            state.SkipWithError("handshake failed");
            break;
        }
        parent::ExportRunOptions run;
        run.timeout = kExportTime;
        const parent::ExportOutcome outcome = parent::WorkerClient(session).runExport(
            parent::exportCommand(0, target.wstring(), false), stream, run);
        session.close();
        session.waitForExit(std::chrono::seconds(10));
        const auto ended = std::chrono::steady_clock::now();
        if (!outcome.result || outcome.result->code != 1) {
            state.SkipWithError("the export did not succeed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(ended - started).count());
    }
    state.counters["objects"] = static_cast<double>(model.objects.size());
}
BENCHMARK(BM_LibraryExportFromMemory)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
