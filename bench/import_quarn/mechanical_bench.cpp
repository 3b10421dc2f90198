// The mechanical stage of a 512-part import: its part results converted on 1, 2, 4 and 8
// kernel worker threads (the main thread's engine time beside it, which bounds the import);
// the import's exchange objects streamed to the parent beside the bare queue transfer of the
// same texts; and setGeometry of a 10,000-face part beside the kernel's save to a buffer plus
// a copy into shared memory.
#include "core/frame/encoding.h"
#include "core/frame/testing/in_process_application.h"
#include "core/frame/testing/test_names.h"
#include "core/spine/engine_module.h"
#include "core/spine/handler.h"
#include "core/spine/thread_pool.h"
#include "import_quarn/testing/test_importer.h"
#include "ostrel/model/generator.h"
#include "ostrel/quarn/part_import_result.h"
#include "ostrel/quarn/tesk_part_importer.h"
#include "parent/exchange_envelope.h"
#include "parts_model.h"
#include "support/out_queue_drainer.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exchange_object_wrapper.h"

#include <benchmark/benchmark.h>
#include <boost/interprocess/ipc/message_queue.hpp>
#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace bip = boost::interprocess;
using zqk::ostrel::quarn::Finalizer;
using zqk::ostrel::quarn::MechanicalImportResult;
using zqk::ostrel::quarn::testing::TestImporter;

constexpr std::size_t kParts = 512;

// Two bodies and the misc data a part, as a geometry import carries them.
ostrel::model::GeneratorOptions mechanicalParts() {
    ostrel::model::GeneratorOptions options;
    options.bodies = 2;
    options.misc = 1;
    return options;
}

// Keeps every text the drainer takes off the out queue; the geometry buffers the texts name
// are removed afterwards, outside the measured time.
class KeepingDrainer {
public:
    explicit KeepingDrainer(mp::MessageQueue& out)
        : m_drainer(out, [this](std::wstring& text) {
              std::lock_guard lock(m_mutex);
              m_texts.push_back(std::move(text));
          }) {}
    ~KeepingDrainer() {
        m_drainer.stop();
        removeBuffers();
    }
    KeepingDrainer(const KeepingDrainer&) = delete;
    KeepingDrainer& operator=(const KeepingDrainer&) = delete;

    // Waits until `count` texts came; answers them and forgets them.
    std::vector<std::wstring> take(std::size_t count) {
        for (;;) {
            {
                std::lock_guard lock(m_mutex);
                if (m_texts.size() >= count) return std::exchange(m_texts, {});
            }
            std::this_thread::yield();
        }
    }
    // Decodes what came, each geometry owning (and so removing) its buffer.
    void removeBuffers() {
        std::vector<std::wstring> texts;
        {
            std::lock_guard lock(m_mutex);
            texts = std::exchange(m_texts, {});
        }
        for (const auto& text : texts) parent::readEnvelope(text);
    }

private:
    std::mutex m_mutex;
    std::vector<std::wstring> m_texts;
    OutQueueDrainer m_drainer;  // last: it stops before what its callback fills goes
};

// The engine module on `threads` kernel worker threads, a running application with a room
// for a whole stage, and the read structure of the 512-part model.
class MechanicalTask {
public:
    explicit MechanicalTask(int threads)
        : m_threadsSet(setThreads(threads)),
          m_module(true),
          m_application({}, {1 << 16, 64 * 1024}),
          m_model(writePartsModel(kParts, "mechanical_bench", mechanicalParts())) {
        importer.importStructure(m_model);
        importer.makePool();
    }
    ~MechanicalTask() {
        drainer.reset();
        std::filesystem::remove_all(m_model.parent_path());
    }

    // The engine's import of every part, on this thread, as stage 5 makes them.
    std::vector<std::shared_ptr<MechanicalImportResult>> importParts() {
        std::vector<std::shared_ptr<MechanicalImportResult>> results;
        const auto& structure = importer.structure();
        for (std::size_t i = 0; i < structure.GetUniqueReferencesCount(); ++i) {
            const QOBOstInputPSReference reference = structure.GetUniqueReference(i);
            if (!reference.IsPart()) continue;
            ENTITY_LIST entities;
            QOBOstPartImportResult engineResult = QOBOstTeskPartImporter().Import(reference.GetDocument(), entities);
            results.push_back(
                std::make_shared<MechanicalImportResult>(std::move(engineResult), entities, reference.GetUniqueID()));
        }
        return results;
    }
    // Stage 5's conversion: each result through a work item, the finalizer awaited.
    void convert(const std::vector<std::shared_ptr<MechanicalImportResult>>& results) {
        auto finalizer = std::make_shared<Finalizer>(5);
        for (const auto& result : results) finalizer->addDependency(result);
        for (const auto& result : results) importer.submitSubTask(result);
        importer.submitFinalizer(finalizer);
        importer.waitForFinalizers();
    }

    TestImporter importer;

private:
    static bool setThreads(int threads) {
        ::setenv(zqk::kThreadsCountVariable, std::to_string(threads).c_str(), 1);
        return true;
    }
    bool m_threadsSet;
    zqk::QobOstQuarn m_module;
    mp::testing::InProcessApplication m_application;
    std::filesystem::path m_model;

public:
    std::unique_ptr<KeepingDrainer> drainer = std::make_unique<KeepingDrainer>(m_application.out());
};

// Two objects a part (geometry, mechanical data) and the stage end.
constexpr std::size_t kObjectsPerStage = 2 * kParts + 1;

void BM_ConvertPartResults(benchmark::State& state) {
    MechanicalTask task(static_cast<int>(state.range(0)));
    double engineSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto started = std::chrono::steady_clock::now();
        auto results = task.importParts();
        engineSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.ResumeTiming();
        task.convert(results);
        std::vector<std::wstring> texts = task.drainer->take(kObjectsPerStage);
        state.PauseTiming();
        // Each geometry read back owns, and so removes, the buffer its text names.
        for (const auto& text : texts) parent::readEnvelope(text);
        texts.clear();
        task.importer.releasePendingEntities();
        state.ResumeTiming();
    }
    state.counters["parts"] = static_cast<double>(kParts);
    state.counters["engine_s_per_import"] = engineSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ConvertPartResults)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The objects one 512-part stage sends, made once: the same records sent again each time.
std::vector<std::shared_ptr<zqk::IExchangeObject>> stageObjects(MechanicalTask& task) {
    task.convert(task.importParts());
    std::vector<std::shared_ptr<zqk::IExchangeObject>> objects;
    for (const auto& text : task.drainer->take(kObjectsPerStage)) objects.push_back(parent::readEnvelope(text));
    task.importer.releasePendingEntities();
    return objects;
}

void BM_StreamStageObjects(benchmark::State& state) {
    MechanicalTask task(1);
    const auto objects = stageObjects(task);
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& object : objects) zqk::Handler::sendObject(object);
        for (const auto& text : task.drainer->take(objects.size())) bytes += text.size() * 2;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_StreamStageObjects)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same texts through the same kind of queue, written once beforehand.
void BM_TransferStageTextsBare(benchmark::State& state) {
    MechanicalTask task(1);
    const auto objects = stageObjects(task);
    std::vector<std::wstring> texts;
    for (const auto& object : objects) texts.push_back(parent::envelopeText(object));
    mp::MessageQueue queue;
    queue.createInMemory(1 << 16, 64 * 1024);
    mp::MessageQueue reader;
    reader.openInMemory(queue);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::thread receiver([&] {
            std::wstring text;
            for (std::size_t i = 0; i < texts.size(); ++i) {
                while (!reader.receive(text, 20)) {
                }
                bytes += text.size() * 2;
            }
        });
        for (const auto& text : texts) queue.send(text);
        receiver.join();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_TransferStageTextsBare)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame benchmark's bare transfer (BM_QueueTransfer_BareBoost) of the same bytes: the
// texts' UTF-16 units, encoded beforehand, through a shared-memory message queue of the
// library with the frame's slots (64 of 64 KiB), a long text as a header and slot-sized
// pieces joined on the receiving side.
void BM_TransferStageBytesBareSharedMemory(benchmark::State& state) {
    namespace bip = boost::interprocess;
    constexpr std::size_t kSlotBytes = 64 * 1024;
    constexpr std::size_t kSlotUnits = kSlotBytes / 2;
    MechanicalTask task(1);
    const auto objects = stageObjects(task);
    std::vector<std::u16string> texts;
    for (const auto& object : objects) texts.push_back(mp::wideToUtf16(parent::envelopeText(object)));
    const std::string name = mp::wideToAnsi(mp::testing::uniqueName(L"stagebytes"));
    bip::message_queue queue(bip::create_only, name.c_str(), 64, kSlotBytes);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::thread receiver([&] {
            std::unique_ptr<char16_t[]> slot(new char16_t[kSlotUnits]);
            bip::message_queue::size_type got = 0;
            unsigned int priority = 0;
            for (const std::u16string& text : texts) {
                std::u16string received;
                queue.receive(slot.get(), kSlotBytes, got, priority);
                if (text.size() < kSlotUnits) {
                    received.assign(slot.get(), got / 2);
                } else {
                    const std::size_t pieces = (text.size() + kSlotUnits - 1) / kSlotUnits;
                    received.reserve(text.size());
                    for (std::size_t i = 0; i < pieces; ++i) {
                        queue.receive(slot.get(), kSlotBytes, got, priority);
                        received.append(slot.get(), got / 2);
                    }
                }
                bytes += received.size() * 2;
            }
        });
        for (const std::u16string& text : texts) {
            if (text.size() < kSlotUnits) {
                queue.send(text.data(), text.size() * 2, 0);
                continue;
            }
            const std::size_t pieces = (text.size() + kSlotUnits - 1) / kSlotUnits;
            const std::u16string header = u"__package=" + mp::wideToUtf16(std::to_wstring(pieces));
            queue.send(header.data(), header.size() * 2, 0);
            for (std::size_t i = 0; i < pieces; ++i)
                queue.send(text.data() + i * kSlotUnits, std::min(kSlotUnits, text.size() - i * kSlotUnits) * 2, 0);
        }
        receiver.join();
    }
    bip::message_queue::remove(name.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_TransferStageBytesBareSharedMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- one large part's geometry ------------------------------------------------------------

constexpr int kFaces = 10000;

struct LargePart {
    tesk::testing::ModellerScope modeller;
    ENTITY_LIST entities;
    LargePart() {
        BODY* body = tesk::testing::makeFaces(kFaces);
        tesk::testing::colourBodyAndFaces(body);
        entities.add(body);
    }
    ~LargePart() { api_del_entity_list(entities); }
};

void BM_SetGeometryLargePart(benchmark::State& state) {
    LargePart part;
    for (auto _ : state) {
        zqk::ExcBlockGeometry geometry;
        if (!geometry.setGeometry(part.entities, false)) state.SkipWithError("the save failed");
        benchmark::DoNotOptimize(geometry.bufferSize());
    }
}
BENCHMARK(BM_SetGeometryLargePart)->Unit(benchmark::kMicrosecond);

// The kernel's save into memory and one copy into a fresh shared-memory object, removed again.
void BM_SaveToBufferAndCopyLargePart(benchmark::State& state) {
    LargePart part;
    const std::string name = "zqk-geo-bench-" + std::to_string(::getpid());
    for (auto _ : state) {
        std::vector<unsigned char> bytes;
        if (!api_save_entity_list_to_buffer(part.entities, bytes).ok()) state.SkipWithError("the save failed");
        {
            bip::shared_memory_object memory(bip::create_only, name.c_str(), bip::read_write);
            memory.truncate(static_cast<bip::offset_t>(bytes.size() + 16));
            bip::mapped_region region(memory, bip::read_write);
            std::memcpy(static_cast<unsigned char*>(region.get_address()) + 16, bytes.data(), bytes.size());
        }
        bip::shared_memory_object::remove(name.c_str());
    }
}
BENCHMARK(BM_SaveToBufferAndCopyLargePart)->Unit(benchmark::kMicrosecond);

}  // namespace
