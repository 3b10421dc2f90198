// Writing and reading large exchange records through the envelope, beside RapidJSON writing
// and parsing the same document directly; block geometry through its shared buffer beside
// the bare kernel save and restore; and the memory a large record takes while it travels.
//
// Memory counters (peak resident memory of each phase over the text's size):
//   *_per_text_byte: over the text's in-process size (4 bytes a character);
//   *_per_wire_byte: over its size as UTF-16 on the queue (2 bytes a character).
#include "model/exchange_model.h"
#include "parent/exchange_envelope.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

using namespace zqk;

// A block visualization whose envelope text is about `megachars` million characters: one
// mesh leaf per node, faces of 300 vertices with normals and triangle indices.
std::shared_ptr<ExcBlockVisualization> makeVisualization(double megachars) {
    auto data = std::make_shared<ExcVisualizationData>();
    data->setUnits(ELengthUnitType::Millimetre);
    // About 21 000 characters a face.
    const int faces = std::max(1, static_cast<int>(megachars * 1e6 / 21000));
    auto root = std::make_shared<ExcVisuNode>();
    int made = 0;
    float value = 0.123456f;
    while (made < faces) {
        auto leaf = std::make_shared<ExcVisuNode>();
        leaf->setLeaf(true);
        leaf->setType(static_cast<ExcVisuNodeType>(5));
        auto mesh = std::make_shared<ExcVisuMesh>();
        for (int f = 0; f < 50 && made < faces; ++f, ++made) {
            auto face = std::make_shared<ExcVisuFace>();
            std::vector<float> vertices(900), normals(900);
            for (auto& v : vertices) v = (value += 0.731f);
            for (auto& n : normals) n = (value *= -0.999f);
            face->setVertices(std::move(vertices));
            face->setNormals(std::move(normals));
            ExcVisuFace::Polygon polygon;
            std::vector<std::int32_t> indices(300);
            for (int i = 0; i < 300; ++i) indices[i] = i;
            polygon.setIndices(std::move(indices));
            face->setPolygons({polygon});
            mesh->addFace(face);
        }
        leaf->setMesh(mesh);
        root->addChildNode(leaf);
    }
    data->addSceneRootNode(root);
    auto visualization = std::make_shared<ExcBlockVisualization>();
    visualization->setBlockId(1);
    visualization->setVisualizationData(data);
    return visualization;
}

// The parent's own envelope helpers, so the figures are what a parent pays.
using parent::envelopeText;
using parent::readEnvelope;

struct Fixture {
    std::shared_ptr<ExcBlockVisualization> record;
    std::wstring text;
    JsonDocument document;  // the same document, for RapidJSON alone
};

Fixture& fixture(double megachars) {
    static std::map<double, std::unique_ptr<Fixture>> cache;
    auto& slot = cache[megachars];
    if (!slot) {
        slot = std::make_unique<Fixture>();
        slot->record = makeVisualization(megachars);
        slot->text = envelopeText(slot->record);
        parseJson(slot->text, slot->document);
    }
    return *slot;
}

double megacharsOf(const benchmark::State& state) { return static_cast<double>(state.range(0)); }

void setTextCounters(benchmark::State& state, const std::wstring& text) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size() * sizeof(wchar_t)));
    state.counters["text_mchars"] = static_cast<double>(text.size()) / 1e6;
}

void BM_EnvelopeWriteVisualization(benchmark::State& state) {
    Fixture& f = fixture(megacharsOf(state));
    for (auto _ : state) {
        std::wstring text = envelopeText(f.record);
        benchmark::DoNotOptimize(text.data());
    }
    setTextCounters(state, f.text);
}

void BM_RapidJsonWriteSameDocument(benchmark::State& state) {
    Fixture& f = fixture(megacharsOf(state));
    for (auto _ : state) {
        rapidjson::GenericStringBuffer<JsonEncoding> buffer;
        rapidjson::Writer<rapidjson::GenericStringBuffer<JsonEncoding>, JsonEncoding, JsonEncoding> writer(buffer);
        f.document.Accept(writer);
        std::wstring text(buffer.GetString(), buffer.GetSize() / sizeof(wchar_t));
        benchmark::DoNotOptimize(text.data());
    }
    setTextCounters(state, f.text);
}

void BM_EnvelopeReadVisualization(benchmark::State& state) {
    Fixture& f = fixture(megacharsOf(state));
    for (auto _ : state) {
        auto object = readEnvelope(f.text);
        benchmark::DoNotOptimize(object.get());
    }
    setTextCounters(state, f.text);
}

// The same without the stream: the envelope read from a parsed document, so the figure
// shows the records' own reading beside the bare parse.
void BM_EnvelopeReadFromText(benchmark::State& state) {
    Fixture& f = fixture(megacharsOf(state));
    for (auto _ : state) {
        auto document = std::make_unique<JsonDocument>();
        parseJson(f.text, *document);
        ExchangeObjectWrapper wrapper;
        wrapper.readDocument(std::move(document));
        benchmark::DoNotOptimize(wrapper.get().get());
    }
    setTextCounters(state, f.text);
}

// The library's text parse alone (what BM_EnvelopeReadFromText does before the records read).
void BM_LibraryParseJsonAlone(benchmark::State& state) {
    Fixture& f = fixture(megacharsOf(state));
    for (auto _ : state) {
        JsonDocument document;
        parseJson(f.text, document);
        benchmark::DoNotOptimize(&document);
    }
    setTextCounters(state, f.text);
}

// The same document building step alone (record to JSON value), without writing text.
void BM_EnvelopeBuildDocument(benchmark::State& state) {
    Fixture& f = fixture(megacharsOf(state));
    for (auto _ : state) {
        ExchangeObjectWrapper wrapper;
        wrapper.set(f.record);
        JsonDocument document;
        wrapper.writeJson(document, document.GetAllocator());
        benchmark::DoNotOptimize(&document);
    }
    setTextCounters(state, f.text);
}

void BM_RapidJsonParseSameDocument(benchmark::State& state) {
    Fixture& f = fixture(megacharsOf(state));
    for (auto _ : state) {
        JsonDocument document;
        // The same settings the envelope needs: doubles must read back to the bits written.
        document.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag |
                       rapidjson::kParseFullPrecisionFlag>(f.text.c_str());
        benchmark::DoNotOptimize(&document);
    }
    setTextCounters(state, f.text);
}

// Peak resident memory while a record's text is written and while it is read back, over
// what the process held before the record was made (the kernel's peak counter, reset before
// each phase, so short-lived buffers count too). The text itself counts in both phases.
std::size_t statusKilobytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return std::stoul(line.substr(std::strlen(key)));
    }
    return 0;
}
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
double peakBytes() { return static_cast<double>(statusKilobytes("VmHWM:")) * 1024.0; }
double residentBytes() { return static_cast<double>(statusKilobytes("VmRSS:")) * 1024.0; }

void BM_EnvelopeMemory(benchmark::State& state) {
    const double megachars = megacharsOf(state);
    double writePeak = 0;
    double readPeak = 0;
    double textBytes = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const double base = residentBytes();
        resetPeak();
        std::wstring text;
        {
            auto record = makeVisualization(megachars);
            text = envelopeText(record);
        }
        writePeak = peakBytes() - base;
        malloc_trim(0);
        resetPeak();
        {
            auto object = readEnvelope(text);
            benchmark::DoNotOptimize(object.get());
            readPeak = peakBytes() - base;
        }
        textBytes = static_cast<double>(text.size() * sizeof(wchar_t));
    }
    state.counters["text_mchars"] = textBytes / sizeof(wchar_t) / 1e6;
    state.counters["write_peak_per_text_byte"] = writePeak / textBytes;
    state.counters["read_peak_per_text_byte"] = readPeak / textBytes;
    // The same over the text's size on the queue (UTF-16, 2 bytes a character).
    state.counters["write_peak_per_wire_byte"] = writePeak / (textBytes / 2);
    state.counters["read_peak_per_wire_byte"] = readPeak / (textBytes / 2);
}

ENTITY_LIST makeBodies(int count) {
    ENTITY_LIST list;
    for (int i = 0; i < count; ++i) list.add(tesk::testing::makeBox(1.0 + i, QOBposition(3.0 * i, 0, 0)));
    return list;
}

void BM_GeometryThroughEnvelope(benchmark::State& state) {
    tesk::testing::ModellerScope modeller;
    const ENTITY_LIST bodies = makeBodies(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto geometry = std::make_shared<ExcBlockGeometry>();
        geometry->setBlockId(5);
        if (!geometry->setGeometry(bodies, true)) state.SkipWithError("save failed");
        // The received object owns the buffer and removes it when it goes.
        auto received = std::dynamic_pointer_cast<ExcBlockGeometry>(readEnvelope(envelopeText(geometry)));
        ENTITY_LIST restored;
        if (!received->getGeometry(restored)) state.SkipWithError("restore failed");
        state.PauseTiming();
        api_del_entity_list(restored);
        state.ResumeTiming();
    }
}

void BM_KernelSaveRestoreAlone(benchmark::State& state) {
    tesk::testing::ModellerScope modeller;
    const ENTITY_LIST bodies = makeBodies(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<unsigned char> bytes;
        api_save_entity_list_to_buffer(bodies, bytes);
        ENTITY_LIST restored;
        api_restore_entity_list_from_buffer(bytes.data(), bytes.size(), restored);
        state.PauseTiming();
        api_del_entity_list(restored);
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_EnvelopeWriteVisualization)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonWriteSameDocument)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnvelopeReadVisualization)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnvelopeReadFromText)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryParseJsonAlone)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnvelopeBuildDocument)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonParseSameDocument)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
// 100 million characters: run with --benchmark_filter=Memory/100 (about 2 GB of memory).
BENCHMARK(BM_EnvelopeMemory)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeometryThroughEnvelope)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelSaveRestoreAlone)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
