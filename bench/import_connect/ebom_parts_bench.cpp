// The part phase of a 512-part E-BOM import (stage 1 to stage 2 as the parent sees them): the
// parts' kernel files loaded and sent by pool tasks on 1, 2, 4 and 8 kernel worker threads,
// beside the same import without multithreading (every task inline on the main thread), and
// the floor under it: the kernel work of the part tasks alone on as many plain threads.
#include "core/frame/testing/in_process_application.h"
#include "core/spine/engine_module.h"
#include "ebom_parts_model.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"
#include "import_connect/parasolid_importer.h"
#include "parent/exchange_envelope.h"
#include "support/out_queue_drainer.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/exc/product_structure.h"
#include "zqk_api/options/import_records.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <barrier>
#include <cstdio>
#include <fstream>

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

// The kernel work of the part tasks without the worker: each of `threads` plain threads
// (kernel set up on each, as on the pool) takes parts in turn, restores the part's kernel file
// and saves its entities into a geometry buffer, as a part task does before its send. Its
// scaling is what the part phase cannot pass: what is left is the worker's own.
class BarePartFiles {
public:
    BarePartFiles() : m_folder(std::filesystem::temp_directory_path() / ("ebom-bare-" + std::to_string(::getpid()))) {
        tesk::testing::ModellerScope modeller;
        ENTITY_LIST list;
        list.add(tesk::testing::makeFaces(ebombench::kFacesPerPart));
        std::vector<unsigned char> bytes;
        const bool saved = api_save_entity_list_to_buffer(list, bytes).ok();
        api_del_entity_list(list);
        if (!saved) throw std::runtime_error("no body saved");
        std::filesystem::create_directories(m_folder);
        for (std::size_t part = 0; part < ebombench::kParts; ++part) {
            m_files.push_back(m_folder / ("part" + std::to_string(part) + ".kvb"));
            std::ofstream(m_files.back(), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
    ~BarePartFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    BarePartFiles(const BarePartFiles&) = delete;
    BarePartFiles& operator=(const BarePartFiles&) = delete;
    const std::vector<std::filesystem::path>& files() const { return m_files; }

private:
    std::filesystem::path m_folder;
    std::vector<std::filesystem::path> m_files;
};

void BM_BarePartWorkOnThreads(benchmark::State& state) {
    const auto threads = static_cast<std::size_t>(state.range(0));
    static const BarePartFiles parts;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    bool stop = false;
    std::barrier start(static_cast<std::ptrdiff_t>(threads + 1));
    std::barrier done(static_cast<std::ptrdiff_t>(threads + 1));
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            tesk::testing::ModellerScope own;
            std::vector<std::unique_ptr<ENTITY_LIST>> kept;  // released after the phase, as the import does
            for (;;) {
                start.arrive_and_wait();
                if (stop) return;
                for (std::size_t part; (part = next.fetch_add(1)) < parts.files().size();) {
                    auto entities = std::make_unique<ENTITY_LIST>();
                    std::FILE* file = std::fopen(parts.files()[part].c_str(), "rb");
                    const bool restored = file != nullptr && api_restore_entity_list(file, 0, *entities).ok();
                    if (file != nullptr) std::fclose(file);
                    zqk::ExcBlockGeometry geometry;
                    if (!restored || !geometry.setGeometry(*entities, false)) failed = true;
                    kept.push_back(std::move(entities));
                }
                done.arrive_and_wait();
                for (auto& entities : kept) api_del_entity_list(*entities);
                kept.clear();
                done.arrive_and_wait();
            }
        });
    }
    for (auto _ : state) {
        next = 0;
        const auto began = Clock::now();
        start.arrive_and_wait();
        done.arrive_and_wait();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
        done.arrive_and_wait();  // the release, untimed
    }
    stop = true;
    start.arrive_and_wait();
    for (std::thread& worker : workers) worker.join();
    if (failed) state.SkipWithError("a part was not restored or saved");
    state.counters["parts"] = static_cast<double>(ebombench::kParts);
}
BENCHMARK(BM_BarePartWorkOnThreads)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
