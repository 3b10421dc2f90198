// The older API's conversion of a generated 2,000-part model file into kernel entities beside
// the bare work on the same file: a RapidJSON parse of its text and the kernel's restore of
// its kernel data.
#include <benchmark/benchmark.h>

#include "ostrel/connect/all.h"
#include "ostrel/model/generator.h"
#include "ostrel/model/model.h"
#include "ostrel/model/model_io.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"

#include <rapidjson/document.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Times turning one generated model file into kernel entities, once through the converter and once
// as a plain parse plus kernel restores. twoThousandParts makes the file on first use and keeps
// its path and kernel data for both benchmarks. Each loop deletes its entities with the timer
// paused, so that cleanup is not counted.
struct GeneratedFile {
    std::filesystem::path path;
    std::vector<std::vector<unsigned char>> kernelData;  // every body's, decoded
};

const GeneratedFile& twoThousandParts() {
    static const GeneratedFile file = [] {
        ostrel::model::GeneratorOptions options;
        options.kind = ostrel::model::LineKind::Tesk;
        options.parts = 2000;
        options.depth = 3;
        const auto set = ostrel::model::generateSet(options);
        // The process ID gives benchmark processes running at once separate folders.
        const auto folder = std::filesystem::temp_directory_path() /
                            ("ostrel_connect_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        GeneratedFile made;
        made.path = ostrel::model::writeSet(set, folder).front();
        // Collecting the decoded bodies here keeps that work out of the timed restore. The loop
        // can range over the temporary's parts because parts is a data member, which keeps the
        // whole temporary alive.
        for (const auto& part : ostrel::model::readModelFile(made.path).parts) {
            for (const auto& body : part.bodies) made.kernelData.push_back(body.kernel.bytes);
        }
        return made;
    }();
    return file;
}

void BM_ConvertTwoThousandParts(benchmark::State& state) {
    tesk::testing::ModellerScope modeller;
    const GeneratedFile& file = twoThousandParts();
    QOBIOptions options;
    options.Add(QOBIOptionName("Representation"), QOBIValue("BRep"));
    for (auto _ : state) {
        QOBIDocument source(file.path.wstring().c_str());
        QOBITeskDocument target;
        QOBIConverter converter;
        converter.SetOptions(options);
        const QOBIResult result = converter.Convert(source, target);
        state.PauseTiming();
        ENTITY_LIST* entities = nullptr;
        target.GetEntities(entities);
        // A conversion that reports success but yields no entities also counts as failed.
        if (!result.IsSuccess() || entities->count() == 0) state.SkipWithError(result.GetMessage());
        // The loop owns both the entities and the list object: the kernel call deletes the former,
        // delete the latter.
        api_del_entity_list(*entities);
        delete entities;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConvertTwoThousandParts)->Unit(benchmark::kMillisecond);

void BM_ParseAndRestoreTwoThousandParts(benchmark::State& state) {
    tesk::testing::ModellerScope modeller;
    const GeneratedFile& file = twoThousandParts();
    for (auto _ : state) {
        // The file is read anew in each pass, since the converter is also given only its path.
        std::ifstream in(file.path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Skips the first line: a newline at index 40 gives 41. With no newline, npos + 1 wraps to
        // 0 and the whole text is parsed.
        const std::size_t body = bytes.find('\n') + 1;
        rapidjson::Document parsed;
        parsed.Parse(bytes.data() + body, bytes.size() - body);
        benchmark::DoNotOptimize(parsed.HasParseError());
        ENTITY_LIST restored;
        for (const auto& data : file.kernelData)
            api_restore_entity_list_from_buffer(data.data(), data.size(), restored);
        state.PauseTiming();
        api_del_entity_list(restored);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ParseAndRestoreTwoThousandParts)->Unit(benchmark::kMillisecond);

}  // namespace
