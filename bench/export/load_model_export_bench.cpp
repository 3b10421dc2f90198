// The model for load (parent/load_model.h: 500 parts with bodies, mechanical data and a dense
// tessellation, sub-assemblies with visualization, the root's) exported through the real worker
// on interface 0, from the command until its result, the file written: inline and on 2, 4 and
// 8 kernel threads, in the same run, each on a worker of its own started with that thread
// count and warmed up by a small export first (the engine and the kernel's pool start on the
// first command). The envelopes are made before the clock starts.
// Target: on N kernel threads at least 0.8 × N times as fast as inline, that is a ratio to
// the inline figure of at most 0.63 (2), 0.31 (4) and 0.16 (8). The counters part the time
// through the worker's receive journal, means over the iterations: `pickup_ms` from the
// command until the receive loop began, `loop_ms` the loop, `tail_ms` from the loop's end to
// the result (the tasks still running, then the engine's write).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/frame/encoding.h"
#include "export/common/receive_journal.h"
#include "parent/exchange_envelope.h"
#include "parent/load_model.h"
#include "parent/worker_client.h"
#include "tesk/test_builder.h"

namespace {

const parent::LoadModel& model() {
    static const parent::LoadModel built = parent::loadModel();
    return built;
}

// Fresh envelopes: each geometry buffer goes with the worker's exporter that took it over.
std::vector<std::wstring> envelopeTexts(const parent::ExportStreamBuilder& builder) {
    std::vector<std::wstring> texts;
    for (const auto& object : builder.objects()) texts.push_back(parent::envelopeText(object));
    return texts;
}

// Sends the command and the texts; whether the worker answered with code 1.
bool exportTexts(parent::ParentSession& session, const std::wstring& command, const std::vector<std::wstring>& texts) {
    session.post(command);
    for (const auto& text : texts) session.sendToWorker(text);
    const auto answer = session.awaitResult(std::chrono::minutes(5));
    return answer && parent::readResult(*answer).code == 1;
}

void BM_LoadModelExport_RealWorker(benchmark::State& state) {
    const int kernelThreads = static_cast<int>(state.range(0));
    tesk::testing::ModellerScope modeller;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("zqk-load-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    parent::SessionOptions options;
    options.workerProgram = ZQK_OST;
    options.taskId = mp::utf8ToWide("benchload" + std::to_string(::getpid()) + "t" + std::to_string(kernelThreads));
    options.handshakeSuffix = "5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a";
    options.process.workingDirectory = folder.string();
    options.process.environment["MZ_VOY_LOG_LEVEL"] = std::nullopt;
    options.process.environment["OSTREL_STANDIN_EXPORT_SCRIPT"] = std::nullopt;
    const std::filesystem::path journal = folder / "receive.jsonl";
    options.process.environment[zqk::exp::kReceiveJournalVariable] = journal.string();
    options.process.environment["MZ_VOY_THREADS_COUNT"] = kernelThreads > 0 ? std::optional<std::string>(
                                                                                  std::to_string(kernelThreads))
                                                                            : std::nullopt;
    parent::ParentSession session(options);
    session.start();
    if (!session.handshake()) {
        state.SkipWithError("handshake failed");
        return;
    }
    const std::wstring command = parent::commandText(
        parent::exportCommand(0, (folder / "load.xqrm").wstring(), kernelThreads > 0));
    const auto warmUp = parent::ExportStreamBuilder::manyParts(1, 1, 1);
    if (!exportTexts(session, command, envelopeTexts(warmUp))) {
        state.SkipWithError("the warm-up export failed");
        return;
    }
    std::size_t objects = 0;
    double pickupSeconds = 0;
    double loopSeconds = 0;
    double tailSeconds = 0;
    for (auto _ : state) {
        const std::vector<std::wstring> texts = envelopeTexts(model().builder);
        const auto started = std::chrono::steady_clock::now();
        const bool written = exportTexts(session, command, texts);
        const auto ended = std::chrono::steady_clock::now();
        if (!written) {
            state.SkipWithError("the export did not end with code 1");
            break;
        }
        const auto loop = zqk::exp::lastReceiveLoop(journal);
        if (!loop || loop->started < started || ended < loop->ended) {
            state.SkipWithError("the worker's receive journal has no start and end of this export's loop");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(ended - started).count());
        pickupSeconds += std::chrono::duration<double>(loop->started - started).count();
        loopSeconds += std::chrono::duration<double>(loop->ended - loop->started).count();
        tailSeconds += std::chrono::duration<double>(ended - loop->ended).count();
        objects += texts.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(objects));
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["pickup_ms"] = 1e3 * pickupSeconds / iterations;
    state.counters["loop_ms"] = 1e3 * loopSeconds / iterations;
    state.counters["tail_ms"] = 1e3 * tailSeconds / iterations;
    session.close();
    session.waitForExit(std::chrono::seconds(30));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadModelExport_RealWorker)
    ->ArgName("kernelThreads")
    ->Arg(0)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
