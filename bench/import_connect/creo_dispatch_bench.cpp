// The 512-part assembly of the E-BOM benchmarks imported in E-BOM mode (2) through the real
// zqk_ost on interface 1, on four kernel threads: as a Creo assembly through the shared Creo,
// NX and Solid Edge importer (the file's header read and the Creo option mapping), beside the
// same model as a Parasolid file through the Parasolid importer, in the same run. An
// iteration runs from the command to its result while the parent takes every text off the
// out queue as it comes; decoding the texts, which removes their geometry buffers, follows
// outside the measured time.
// Target: the Creo import within 1.1 times the Parasolid one.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "core/frame/encoding.h"
#include "ebom_parts_model.h"
#include "parent/exchange_envelope.h"
#include "parent/worker_client.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/options/import_records.h"

namespace {

using ostrel::model::LineKind;

constexpr std::chrono::seconds kImportTime{300};

// One worker for a benchmark's run.
class EbomWorker {
public:
    explicit EbomWorker(const std::string& label) {
        parent::SessionOptions options;
        options.workerProgram = ZQK_OST;
        options.taskId = mp::utf8ToWide("bench-" + label + "-" + std::to_string(::getpid()));
        options.handshakeSuffix = "3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c";
        options.process.environment["MZ_VOY_LOG_LEVEL"] = std::nullopt;
        options.process.environment["OSTREL_JOURNAL"] = std::nullopt;
        options.process.environment["MZ_VOY_THREADS_COUNT"] = std::string("4");
        m_session = std::make_unique<parent::ParentSession>(options);
        m_session->start();
        m_ready = m_session->handshake();
        m_session->startDraining();
    }
    ~EbomWorker() {
        m_session->close();
        m_session->waitForExit(std::chrono::seconds(30));
    }
    EbomWorker(const EbomWorker&) = delete;
    EbomWorker& operator=(const EbomWorker&) = delete;
    bool ready() const { return m_ready; }

    // One import: its seconds from the command to the result, or none when it did not end
    // with code 1; `geometries` counts the block geometries that came.
    std::optional<double> import(const zqk::ImportOptionsPtr& options, std::size_t& geometries) {
        const std::wstring command = parent::commandText(parent::importCommand(1, options, true));
        const auto started = std::chrono::steady_clock::now();
        const auto result = m_session->command(command, kImportTime);
        const auto ended = std::chrono::steady_clock::now();
        geometries = 0;
        while (auto text = m_session->nextFromWorker(std::chrono::milliseconds(200)))
            geometries += std::dynamic_pointer_cast<zqk::ExcBlockGeometry>(parent::readEnvelope(*text)) != nullptr;
        if (!result || parent::readResult(*result).code != 1) return std::nullopt;
        return std::chrono::duration<double>(ended - started).count();
    }

private:
    std::unique_ptr<parent::ParentSession> m_session;
    bool m_ready = false;
};

zqk::ImportOptionsPtr importOptions(const std::filesystem::path& file, zqk::FormatOptionsPtr record) {
    auto options = std::make_shared<zqk::ImportOptions>();
    options->setPath(file.wstring());
    options->setFormatOptions(std::move(record));
    return options;
}

void runImports(benchmark::State& state, const std::string& label, const zqk::ImportOptionsPtr& options) {
    EbomWorker worker(label);
    if (!worker.ready()) {
        state.SkipWithError("handshake failed");
        return;
    }
    std::size_t geometries = 0;
    for (auto _ : state) {
        const std::optional<double> seconds = worker.import(options, geometries);
        if (!seconds) {
            state.SkipWithError("the import did not end with code 1");
            return;
        }
        if (geometries != ebombench::kParts) {
            state.SkipWithError(("geometries of " + std::to_string(geometries) + " parts arrived").c_str());
            return;
        }
        state.SetIterationTime(*seconds);
    }
    state.counters["parts"] = static_cast<double>(geometries);
}

void BM_EbomImportCreoAssemblyThroughDispatch(benchmark::State& state) {
    static const std::filesystem::path file = ebombench::partsModelFile(LineKind::CreoAssembly, "ebom_parts.asm");
    runImports(state, "creo", importOptions(file, std::make_shared<zqk::imp::OptionsCreo>()));
}
BENCHMARK(BM_EbomImportCreoAssemblyThroughDispatch)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_EbomImportParasolidFile(benchmark::State& state) {
    static const std::filesystem::path file = ebombench::partsModelFile(LineKind::ParasolidBinary, "ebom_parts.x_b");
    runImports(state, "parasolid", importOptions(file, std::make_shared<zqk::imp::OptionsParasolid>()));
}
BENCHMARK(BM_EbomImportParasolidFile)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
