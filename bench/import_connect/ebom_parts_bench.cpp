// The part phase of a 512-part E-BOM import (stage 1 to stage 2 as the parent sees them): the
// parts' kernel files loaded and sent by pool tasks on 1, 2, 4 and 8 kernel worker threads,
// beside the same import without multithreading (every task inline on the main thread).
#include "core/frame/testing/in_process_application.h"
#include "core/spine/engine_module.h"
#include "ebom_parts_model.h"
#include "import_connect/parasolid_importer.h"
#include "parent/exchange_envelope.h"
#include "support/out_queue_drainer.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/exc/product_structure.h"
#include "zqk_api/options/import_records.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Written once per process.
const std::filesystem::path& partsModel() {
    static const std::filesystem::path file = ebombench::partsModelFile(ostrel::model::LineKind::ParasolidBinary,
                                                                        "ebom_parts.x_b");
    return file;
}

// Notes when stage 1 and stage 2 ended as the drainer takes the texts off the out queue and
// keeps the others; the geometry buffers the texts name are removed afterwards, outside the
// measured time.
class StageClock {
public:
    explicit StageClock(mp::MessageQueue& out) : m_drainer(out, [this](std::wstring& text) { take(text); }) {}
    ~StageClock() {
        m_drainer.stop();
        removeBuffers();
    }
    StageClock(const StageClock&) = delete;
    StageClock& operator=(const StageClock&) = delete;

    // Waits for stage 2; the seconds from stage 1 to it, or none when the import sent neither.
    std::optional<double> partPhase() {
        for (int i = 0; i < 60000; ++i) {
            {
                std::lock_guard lock(m_mutex);
                if (m_stageOne && m_stageTwo) {
                    const double seconds = std::chrono::duration<double>(*m_stageTwo - *m_stageOne).count();
                    m_stageOne.reset();
                    m_stageTwo.reset();
                    return seconds;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return std::nullopt;
    }
    // The part blocks of the last structure that came.
    std::size_t partBlocks() {
        std::lock_guard lock(m_mutex);
        return m_partBlocks;
    }
    // Decodes what came, each geometry owning (and so removing) its buffer; answers how many
    // geometries there were.
    std::size_t removeBuffers() {
        std::vector<std::wstring> texts;
        {
            std::lock_guard lock(m_mutex);
            texts = std::exchange(m_texts, {});
        }
        std::size_t geometries = 0;
        for (const auto& text : texts) geometries += text.find(L"ExcBlockGeometry") != std::wstring::npos;
        for (const auto& text : texts) parent::readEnvelope(text);
        return geometries;
    }

private:
    void take(std::wstring& text) {
        const auto now = Clock::now();
        std::lock_guard lock(m_mutex);
        if (text.find(L"ExcProductStructure") != std::wstring::npos) {
            const auto structure = std::dynamic_pointer_cast<zqk::ExcProductStructure>(parent::readEnvelope(text));
            m_partBlocks = 0;
            for (const auto& block : structure->blocks()) m_partBlocks += block->isPart();
        } else if (text.find(L"ExcStageFinished") != std::wstring::npos) {
            const auto stage = std::dynamic_pointer_cast<zqk::ExcStageFinished>(parent::readEnvelope(text));
            if (stage && stage->stage() == 1) m_stageOne = now;
            if (stage && stage->stage() == 2) m_stageTwo = now;
        } else {
            m_texts.push_back(std::move(text));
        }
    }

    std::mutex m_mutex;
    std::vector<std::wstring> m_texts;
    std::size_t m_partBlocks = 0;
    std::optional<Clock::time_point> m_stageOne;
    std::optional<Clock::time_point> m_stageTwo;
    OutQueueDrainer m_drainer;  // last: it stops before what it fills goes
};

// The engine module on `threads` kernel worker threads (0: none, every task inline) and a
// running application with room for a whole import.
class EbomTask {
public:
    explicit EbomTask(int threads)
        : m_threadsSet(setThreads(threads)), m_module(threads > 0), m_application({}, {1 << 16, 64 * 1024}) {}

    bool usesThreads() const { return m_module.usesThreads(); }
    void import() {
        zqk::ImportOptions options;
        options.setPath(partsModel().wstring());
        options.setFormatOptions(std::make_shared<zqk::imp::OptionsParasolid>());
        zqk::ostrel::connect::ParasolidImporter().run(options);
    }

private:
    static bool setThreads(int threads) {
        ::setenv(zqk::kThreadsCountVariable, std::to_string(threads).c_str(), 1);
        return true;
    }
    bool m_threadsSet;
    zqk::QobOstQuarn m_module;
    mp::testing::InProcessApplication m_application;

public:
    StageClock clock{m_application.out()};
};

void BM_EbomPartPhase(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    EbomTask task(threads);
    if (threads > 0 && !task.usesThreads()) {
        state.SkipWithError("the kernel's worker pool did not start");
        return;
    }
    for (auto _ : state) {
        task.import();
        const auto seconds = task.clock.partPhase();
        if (!seconds) {
            state.SkipWithError("the import sent no stage 1 or stage 2");
            return;
        }
        // Manual time: only the part phase counts, not this clean-up.
        state.SetIterationTime(*seconds);
        const std::size_t geometries = task.clock.removeBuffers();
        if (geometries != task.clock.partBlocks()) {
            state.SkipWithError(("geometries of " + std::to_string(geometries) + " parts arrived").c_str());
            return;
        }
    }
    state.counters["parts"] = static_cast<double>(task.clock.partBlocks());
}
BENCHMARK(BM_EbomPartPhase)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
