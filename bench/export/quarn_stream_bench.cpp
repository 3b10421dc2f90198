// The envelopes of a many-part model sent by the parent library to the real worker on
// interface 0, from the first envelope's send until the worker's main thread leaves its
// receive loop (the moment the worker's receive journal gives; the worker's main thread only
// receives and queues, payloads are read in the tasks on the kernel threads, and neither the
// tasks' end nor the engine's write counts), beside bare Boost.Interprocess moving the same
// UTF-16 texts through a queue of the same shape between two threads in the same run.
// Target: the worker within 1.3 times the bare transfer. The counters part the worker's time:
// `pickup_ms` from the first send until the loop began (the command taken up through the
// task's signal, the export set up) and `loop_ms` the loop itself, means over the iterations.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/interprocess/ipc/message_queue.hpp>

#include "core/frame/encoding.h"
#include "core/frame/message_queue.h"
#include "export/common/receive_journal.h"
#include "parent/exchange_envelope.h"
#include "parent/export_stream.h"
#include "parent/worker_client.h"
#include "tesk/test_builder.h"
#include "zqk_api/exc/block_geometry.h"

namespace {

namespace bip = boost::interprocess;

constexpr int kParts = 500;
constexpr int kInstances = 2500;
constexpr int kSubassemblies = 50;
// The parent's queue shape: 64 slots of 64 KiB.
constexpr std::size_t kSlots = 64;
constexpr std::size_t kSlotBytes = 64 * 1024;
constexpr std::size_t kSlotUnits = kSlotBytes / 2;

const parent::ExportStreamBuilder& model() {
    static const parent::ExportStreamBuilder builder = parent::ExportStreamBuilder::manyParts(kParts, kInstances,
                                                                                              kSubassemblies);
    return builder;
}

// Fresh envelopes: each geometry buffer goes with the worker's exporter that took it over.
std::vector<std::wstring> envelopeTexts() {
    std::vector<std::wstring> texts;
    for (const auto& object : model().objects()) texts.push_back(parent::envelopeText(object));
    return texts;
}

// Takes over and removes the geometry buffers the texts name.
void removeBuffers(const std::vector<std::wstring>& texts) {
    for (const auto& text : texts)
        if (auto geometry = std::dynamic_pointer_cast<zqk::ExcBlockGeometry>(parent::readEnvelope(text)))
            geometry->own(true);
}

std::size_t utf16Bytes(const std::vector<std::wstring>& texts) {
    std::size_t bytes = 0;
    for (const auto& text : texts) bytes += mp::wideToUtf16(text).size() * 2;
    return bytes;
}

void BM_ExportStream_RealWorker(benchmark::State& state) {
    tesk::testing::ModellerScope modeller;
    const std::filesystem::path journal = std::filesystem::temp_directory_path() /
                                          ("qexport-receive-" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(journal);
    parent::SessionOptions options;
    options.workerProgram = ZQK_OST;
    options.taskId = mp::utf8ToWide("benchqexport" + std::to_string(::getpid()));
    options.handshakeSuffix = "6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b";
    options.process.environment["MZ_VOY_LOG_LEVEL"] = std::nullopt;
    options.process.environment[zqk::exp::kReceiveJournalVariable] = journal.string();
    parent::ParentSession session(options);
    session.start();
    if (!session.handshake()) {
        state.SkipWithError("handshake failed");
        return;
    }
    const std::wstring path = (std::filesystem::temp_directory_path() / "no such folder" / "many.xqrm").wstring();
    const std::wstring command = parent::commandText(parent::exportCommand(0, path, true));
    std::size_t bytes = 0;
    double pickupSeconds = 0;
    double loopSeconds = 0;
    for (auto _ : state) {
        const std::vector<std::wstring> texts = envelopeTexts();
        session.post(command);
        const auto started = std::chrono::steady_clock::now();
        for (const auto& text : texts) session.sendToWorker(text);
        const auto answer = session.awaitResult(std::chrono::seconds(120));
        if (!answer || parent::readResult(*answer).code != 3) {
            state.SkipWithError("the export did not end as the refused write ends");
            break;
        }
        const auto loop = zqk::exp::lastReceiveLoop(journal);
        if (!loop || loop->started < started) {
            state.SkipWithError("the worker's receive journal has no start and end of this export's loop");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(loop->ended - started).count());
        pickupSeconds += std::chrono::duration<double>(loop->started - started).count();
        loopSeconds += std::chrono::duration<double>(loop->ended - loop->started).count();
        bytes += utf16Bytes(texts);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["pickup_ms"] = 1e3 * pickupSeconds / iterations;
    state.counters["loop_ms"] = 1e3 * loopSeconds / iterations;
    session.close();
    session.waitForExit(std::chrono::seconds(10));
    std::filesystem::remove(journal);
}
BENCHMARK(BM_ExportStream_RealWorker)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same texts as UTF-16 with the frame's framing (a "__package=" header and slot-sized
// pieces for a long text), received and joined by a second thread.
void BM_ExportEnvelopes_BareBoost(benchmark::State& state) {
    tesk::testing::ModellerScope modeller;
    const std::string name = "bareqexport" + std::to_string(::getpid());
    bip::message_queue::remove(name.c_str());
    bip::message_queue queue(bip::create_only, name.c_str(), kSlots, kSlotBytes);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::wstring> wideTexts = envelopeTexts();
        std::vector<std::u16string> texts;
        for (const auto& text : wideTexts) texts.push_back(mp::wideToUtf16(text));
        const auto started = std::chrono::steady_clock::now();
        std::thread receiver([&] {
            std::unique_ptr<char16_t[]> slot(new char16_t[kSlotUnits]);
            for (const auto& text : texts) {
                std::u16string received;
                bip::message_queue::size_type got = 0;
                unsigned int priority = 0;
                queue.receive(slot.get(), kSlotBytes, got, priority);
                if (text.size() < kSlotUnits) {
                    received.assign(slot.get(), got / 2);
                } else {
                    const std::size_t pieces = (text.size() + kSlotUnits - 1) / kSlotUnits;
                    received.reserve(pieces * kSlotUnits);
                    for (std::size_t i = 0; i < pieces; ++i) {
                        queue.receive(slot.get(), kSlotBytes, got, priority);
                        received.append(slot.get(), got / 2);
                    }
                }
                benchmark::DoNotOptimize(received.data());
            }
        });
        for (const auto& text : texts) {
            if (text.size() < kSlotUnits) {
                queue.send(text.data(), text.size() * 2, 0);
                continue;
            }
            const std::size_t pieces = (text.size() + kSlotUnits - 1) / kSlotUnits;
            const std::u16string header = u"__package=" + mp::wideToUtf16(std::to_wstring(pieces));
            queue.send(header.data(), header.size() * 2, 0);
            for (std::size_t i = 0; i < pieces; ++i) {
                const std::size_t n = std::min(kSlotUnits, text.size() - i * kSlotUnits);
                queue.send(text.data() + i * kSlotUnits, n * 2, 0);
            }
        }
        receiver.join();
        const auto ended = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(ended - started).count());
        for (const auto& text : texts) bytes += text.size() * 2;
        removeBuffers(wideTexts);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    bip::message_queue::remove(name.c_str());
}
BENCHMARK(BM_ExportEnvelopes_BareBoost)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor of the worker's receiving: the same wide texts sent through the frame's queue as
// the parent library sends them and received as the worker's main thread receives them
// (UTF-16 on the queue, wide on both ends, long texts in pieces), by a second thread, with
// nothing read from them.
void BM_ExportEnvelopes_FrameQueue(benchmark::State& state) {
    tesk::testing::ModellerScope modeller;
    const std::wstring name = mp::utf8ToWide("frameqexport" + std::to_string(::getpid()));
    mp::MessageQueue sending;
    sending.create(name, kSlots, kSlotBytes);
    mp::MessageQueue receiving;
    receiving.open(name);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::wstring> texts = envelopeTexts();
        const auto started = std::chrono::steady_clock::now();
        std::thread receiver([&] {
            std::wstring received;
            for (std::size_t i = 0; i < texts.size(); ++i) {
                if (!receiving.receive(received, 2000)) break;
                benchmark::DoNotOptimize(received.data());
            }
        });
        for (const auto& text : texts) sending.send(text);
        receiver.join();
        const auto ended = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(ended - started).count());
        bytes += utf16Bytes(texts);
        removeBuffers(texts);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ExportEnvelopes_FrameQueue)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
