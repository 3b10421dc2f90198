// A mode-1 import of a generated 5,000-part assembly through the real zqk_ost: the worker's share
// (from the engine's last progress to the last block geometry the parent receives: the model
// walk, the structure, the geometry buffers and every send), beside the bare work in the same
// run: the kernel's saves of the same parts into shared buffers, and the envelope texts the
// worker sent, through an mp::MessageQueue of the parent's shape to a reader thread.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>

#include "core/frame/encoding.h"
#include "core/frame/message_queue.h"
#include "ostrel/model/generator.h"
#include "ostrel/model/model_io.h"
#include "parent/exchange_envelope.h"
#include "parent/worker_client.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/exc/product_structure.h"
#include "zqk_api/exc/visualization.h"

namespace {

namespace bip = boost::interprocess;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kParts = 5000;

// Generated once, removed at exit.
class GeneratedAssembly {
public:
    GeneratedAssembly() {
        ostrel::model::GeneratorOptions options;
        options.kind = ostrel::model::LineKind::Tesk;
        options.parts = kParts;
        options.depth = 3;
        auto set = ostrel::model::generateSet(options, "assembly");
        set.front().name = "assembly.akvt";
        m_folder = std::filesystem::temp_directory_path() / ("import_connect_bench_" + std::to_string(::getpid()));
        m_file = ostrel::model::writeSet(set, m_folder).front();
    }
    ~GeneratedAssembly() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    const std::filesystem::path& file() const { return m_file; }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_file;
};

const std::filesystem::path& assemblyFile() {
    static const GeneratedAssembly assembly;
    return assembly.file();
}

struct Stamped {
    Clock::time_point at;
    std::wstring text;
};

// One worker for the benchmark's run.
class Worker {
public:
    Worker() {
        parent::SessionOptions options;
        options.workerProgram = ZQK_OST;
        options.taskId = mp::utf8ToWide("bench-connect-" + std::to_string(::getpid()));
        options.handshakeSuffix = "5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a";
        options.process.environment["MZ_VOY_LOG_LEVEL"] = std::nullopt;
        options.process.environment["OSTREL_JOURNAL"] = std::nullopt;
        m_session = std::make_unique<parent::ParentSession>(options);
        m_session->start();
        m_ready = m_session->handshake();
        m_session->startDraining();
    }
    ~Worker() {
        m_session->close();
        m_session->waitForExit(std::chrono::seconds(30));
    }
    bool ready() const { return m_ready; }

    // One IMPORT: every text the worker sent with the moment the parent took it, and the code.
    std::vector<Stamped> import(int& code) {
        std::vector<Stamped> texts;
        texts.reserve(2 * kParts + 64);
        m_session->post(parent::commandText(parent::importCommand(1, assemblyFile().wstring(), false)));
        std::optional<std::wstring> result;
        while (!result) {
            while (auto text = m_session->nextFromWorker(std::chrono::milliseconds(0)))
                texts.push_back({Clock::now(), std::move(*text)});
            result = m_session->awaitResult(std::chrono::milliseconds(0));
            if (!result && m_session->process().poll()) {
                code = -1;
                return texts;
            }
        }
        while (auto text = m_session->nextFromWorker(std::chrono::milliseconds(200)))
            texts.push_back({Clock::now(), std::move(*text)});
        code = parent::readResult(*result).code;
        return texts;
    }

private:
    std::unique_ptr<parent::ParentSession> m_session;
    bool m_ready = false;
};

// The worker's share of one import, in seconds: the engine's last progress to the last
// geometry. Decoding the texts removes their geometry buffers.
double workerShare(const std::vector<Stamped>& texts, std::size_t& geometries) {
    std::optional<Clock::time_point> converted;
    Clock::time_point lastGeometry{};
    geometries = 0;
    for (const Stamped& stamped : texts) {
        const auto object = parent::readEnvelope(stamped.text);
        if (auto progress = std::dynamic_pointer_cast<zqk::ExcProgress>(object)) {
            if (progress->progress() == 100 && !converted) converted = stamped.at;
        } else if (std::dynamic_pointer_cast<zqk::ExcBlockGeometry>(object)) {
            lastGeometry = stamped.at;
            ++geometries;
        }
    }
    if (!converted || geometries == 0) return -1;
    return std::chrono::duration<double>(lastGeometry - *converted).count();
}

void BM_WorkerShareOfFiveThousandPartImport(benchmark::State& state) {
    assemblyFile();
    Worker worker;
    if (!worker.ready()) {
        state.SkipWithError("handshake failed");
        return;
    }
    std::size_t geometries = 0;
    for (auto _ : state) {
        int code = 0;
        const auto texts = worker.import(code);
        const double seconds = workerShare(texts, geometries);
        if (code != 1 || seconds < 0) {
            state.SkipWithError("the import failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["geometries"] = static_cast<double>(geometries);
}
BENCHMARK(BM_WorkerShareOfFiveThousandPartImport)->Unit(benchmark::kMillisecond)->UseManualTime();

// The parts' bodies restored here from the model file, and the texts one worker import sent
// from its structure on, made once.
struct BareWork {
    tesk::testing::ModellerScope modeller;
    std::vector<ENTITY_LIST> parts;
    std::vector<std::wstring> texts;

    BareWork() {
        for (const auto& part : ostrel::model::readModelFile(assemblyFile()).parts) {
            ENTITY_LIST bodies;
            for (const auto& body : part.bodies)
                api_restore_entity_list_from_buffer(body.kernel.bytes.data(), body.kernel.bytes.size(), bodies);
            parts.push_back(bodies);
        }
        Worker worker;
        int code = 0;
        for (auto& stamped : worker.import(code)) {
            // What the worker's share sends: the structure, stage 1 and the geometries.
            const auto object = parent::readEnvelope(stamped.text);  // removes the buffer it names
            const auto stage = std::dynamic_pointer_cast<zqk::ExcStageFinished>(object);
            if (std::dynamic_pointer_cast<zqk::ExcProductStructure>(object) ||
                std::dynamic_pointer_cast<zqk::ExcBlockGeometry>(object) || (stage && stage->stage() == 1))
                texts.push_back(std::move(stamped.text));
        }
    }
    ~BareWork() {
        for (auto& bodies : parts) api_del_entity_list(bodies);
    }
};

void BM_BareSavesAndTextsOfFiveThousandParts(benchmark::State& state) {
    BareWork work;
    const std::string prefix = "zqk-geo-bench-" + std::to_string(::getpid()) + "-";
    mp::MessageQueue queue;
    queue.createInMemory(64, 64 * 1024);
    mp::MessageQueue reader;
    reader.openInMemory(queue);
    for (auto _ : state) {
        const auto started = Clock::now();
        std::size_t index = 0;
        for (const ENTITY_LIST& bodies : work.parts) {
            std::vector<unsigned char> bytes;
            api_save_entity_list_to_buffer(bodies, bytes);
            const std::string name = prefix + std::to_string(index++);
            bip::shared_memory_object memory(bip::create_only, name.c_str(), bip::read_write);
            memory.truncate(static_cast<bip::offset_t>(bytes.size() + 16));
            bip::mapped_region region(memory, bip::read_write);
            std::memcpy(static_cast<unsigned char*>(region.get_address()) + 16, bytes.data(), bytes.size());
        }
        std::thread receiver([&] {
            std::wstring text;
            for (std::size_t i = 0; i < work.texts.size(); ++i) {
                while (!reader.receive(text, 20)) {
                }
            }
        });
        for (const auto& text : work.texts) queue.send(text);
        receiver.join();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
        for (std::size_t i = 0; i < index; ++i) bip::shared_memory_object::remove((prefix + std::to_string(i)).c_str());
    }
    state.counters["parts"] = static_cast<double>(work.parts.size());
    state.counters["texts"] = static_cast<double>(work.texts.size());
}
BENCHMARK(BM_BareSavesAndTextsOfFiveThousandParts)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
