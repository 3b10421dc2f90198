// The engine's part import beside the kernel's own restore of the same bytes: what the
// engine adds to a part's restore (the script, the journal's check, the entity registry).
#include <benchmark/benchmark.h>

#include "ostrel/model/model.h"
#include "ostrel/model/model_io.h"
#include "ostrel/quarn/document.h"
#include "ostrel/quarn/tesk_part_importer.h"
#include "ostrel/quarn/tesk_system.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// Each benchmark makes its own byte buffer by saving a list built for 10,000 faces, whose entities
// are deleted before any timing. The import benchmark wraps the bytes in a part file and imports
// it through a document, while the restore benchmark hands them straight to the kernel. Both open
// a ModellerScope before the first entity is made and keep it until the last is gone. Entities are
// deleted with the clock paused, so neither time includes that clean-up.
constexpr int kFaces = 10000;

std::vector<unsigned char> tenThousandFaces() {
    ENTITY_LIST part;
    part.add(tesk::testing::makeFaces(kFaces));
    std::vector<unsigned char> bytes;
    api_save_entity_list_to_buffer(part, bytes);
    api_del_entity_list(part);
    return bytes;
}

// A lone part file holding the bytes as its one body.
std::filesystem::path writePartFile(const std::vector<unsigned char>& bytes) {
    ostrel::model::Model model;
    model.signature = ostrel::model::makeSignature(ostrel::model::LineKind::VelkorV5Part);
    model.structure.references.emplace_back();
    model.structure.roots.emplace_back();
    model.structure.roots.back().target = 1;
    model.parts.emplace_back();
    model.parts.back().bodies.push_back({ostrel::model::KernelData{bytes}});
    // The process id in the name keeps benchmark processes running at the same time from
    // overwriting each other's file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("ostrel_quarn_bench_" + std::to_string(::getpid()) + ".vlkpart");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a caller can open the path.
    std::ofstream(file, std::ios::binary) << ostrel::model::writeModel(model);
    return file;
}

void BM_PartImportTenThousandFaces(benchmark::State& state) {
    tesk::testing::ModellerScope modeller;
    const std::filesystem::path file = writePartFile(tenThousandFaces());
    const std::string utf8 = file.string();
    QOBOstDocument document(std::wstring(utf8.begin(), utf8.end()));
    document.LoadedModel();  // the file is read once, before the imports
    QOBOstTeskPartImporter importer;
    for (auto _ : state) {
        ENTITY_LIST entities;
        benchmark::DoNotOptimize(importer.Import(document, entities));
        state.PauseTiming();
        // Releasing in every iteration keeps imported entities from piling up in the modeller.
        QOBOstTeskSystem::ReleasePartEntities(entities);
        state.ResumeTiming();
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_PartImportTenThousandFaces)->Unit(benchmark::kMillisecond);

void BM_RestoreFromBufferTenThousandFaces(benchmark::State& state) {
    tesk::testing::ModellerScope modeller;
    const std::vector<unsigned char> bytes = tenThousandFaces();
    for (auto _ : state) {
        ENTITY_LIST restored;
        api_restore_entity_list_from_buffer(bytes.data(), bytes.size(), restored);
        state.PauseTiming();
        api_del_entity_list(restored);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RestoreFromBufferTenThousandFaces)->Unit(benchmark::kMillisecond);

}  // namespace
