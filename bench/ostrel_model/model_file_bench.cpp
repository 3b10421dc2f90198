// Reading and writing a generated model of about 100 MB, each beside bare RapidJSON doing
// the same bytes (a DOM parse; writing that DOM), and the reader's peak heap against the
// file size (counter peak_per_file_byte) with the heap blocks it asks for per MB of file
// (allocations_per_MB).
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "ostrel/model/generator.h"
#include "ostrel/model/model_io.h"

namespace {

// Times reading and writing a generated model against RapidJSON and measures the reader's heap
// use. The replaced global operator new and delete keep three atomic counters: bytes now held,
// their highest level and blocks requested. The benchmarks share one Fixture, which holds the same
// model as an object, as text and as a file. Only BM_ReadModelFilePeakMemory reads the counters,
// but the counting runs during the others as well.
std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};
std::atomic<std::size_t> g_allocations{0};

void noteAllocation(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // fetch_add returns the level before this block, so size is added again: 100 held and 50 more
    // make 150.
    const std::size_t live = g_live.fetch_add(size) + size;
    std::size_t peak = g_peak.load();
    // A failed exchange loads the current peak, so the loop ends once this thread's level is
    // stored or another thread has recorded one at least as high.
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
}

}  // namespace

// Heap accounting: every block carries its size in front.
void* operator new(std::size_t size) {
    // The size needs only 8 bytes on a 64-bit platform, but an offset of 16 keeps the 16-byte
    // alignment that malloc gives there. The default new[] also comes through here; direct malloc
    // calls are not counted.
    void* block = std::malloc(size + 16);
    if (!block) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    noteAllocation(size);
    return static_cast<char*>(block) + 16;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    // Valid only for blocks from the operator new above, whose size lies 16 bytes before p.
    void* block = static_cast<char*>(p) - 16;
    g_live.fetch_sub(*static_cast<std::size_t*>(block));
    std::free(block);
}
// The size stored in front of the block is used rather than the argument.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using namespace ostrel::model;

struct Fixture {
    Model model;
    std::string bytes;
    std::string json;  // the document without its signature line
    std::filesystem::path file;
    Fixture() {
        GeneratorOptions options;
        options.parts = 1000;
        options.depth = 6;
        options.meshFaces = 24;
        options.verticesPerFace = 64;
        options.misc = 1;
        options.pmi = 2;
        model = generateSet(options).front().model;
        bytes = writeModel(model);
        json = bytes.substr(bytes.find('\n') + 1);
        file = std::filesystem::temp_directory_path() / "ostrel_model_bench.vlkproduct";
        // Written from the same model as bytes, whose size later stands for the file's size.
        writeModelFile(model, file);
    }
    ~Fixture() { std::filesystem::remove(file); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ReadModelWithEveryCheck(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(readModel(f.bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_ReadModelWithEveryCheck)->Unit(benchmark::kMillisecond);

void BM_BareRapidJsonDomParse(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(f.json.data(), f.json.size());
        benchmark::DoNotOptimize(document.HasParseError());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.json.size()));
}
BENCHMARK(BM_BareRapidJsonDomParse)->Unit(benchmark::kMillisecond);

void BM_WriteModel(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(writeModel(f.model));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_WriteModel)->Unit(benchmark::kMillisecond);

void BM_BareRapidJsonWriteDom(benchmark::State& state) {
    Fixture& f = fixture();
    rapidjson::Document document;
    // Parsed outside the loop, so only the writing is timed.
    document.Parse(f.json.data(), f.json.size());
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetSize());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.json.size()));
}
BENCHMARK(BM_BareRapidJsonWriteDom)->Unit(benchmark::kMillisecond);

// Peak heap while a model file is opened (its bytes and the model), per byte of the file.
void BM_ReadModelFilePeakMemory(benchmark::State& state) {
    Fixture& f = fixture();
    double ratio = 0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        // The fixture's own memory is part of this base and is subtracted later. With 300 MB held
        // before, a peak of 650 MB and a 100 MB file, the ratio is 3.5.
        const std::size_t before = g_live.load();
        // Allocations only push the peak up, so it must be set back to the present level, or a
        // higher one from earlier work would be reported.
        g_peak.store(before);
        const std::size_t allocationsBefore = g_allocations.load();
        {
            Model model = readModelFile(f.file);
            allocations = g_allocations.load() - allocationsBefore;
            benchmark::DoNotOptimize(model.parts.size());
        }
        // The model is already freed here, but the peak keeps its highest level.
        ratio = static_cast<double>(g_peak.load() - before) / static_cast<double>(f.bytes.size());
    }
    state.counters["peak_per_file_byte"] = ratio;
    state.counters["allocations_per_MB"] = static_cast<double>(allocations) /
                                           (static_cast<double>(f.bytes.size()) / 1e6);
    state.counters["file_MB"] = static_cast<double>(f.bytes.size()) / 1e6;
}
BENCHMARK(BM_ReadModelFilePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
