// Numbering distinct kernel faces through one entity converter from 1, 2, 4 and 8 threads at
// once. Each thread converts the faces of a part result of its own, as the pool converts one
// result per worker, so a figure's time beside the one-thread figure shows what the shared
// lock costs: equal times are N times the throughput.
#include "import_quarn/entity_converter.h"
#include "ostrel/model/model_io.h"
#include "ostrel/quarn/document.h"
#include "ostrel/quarn/entity_test_factory.h"
#include "ostrel/quarn/input_product_structure.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/product_structure_importer.h"
#include "ostrel/quarn/tesk_part_importer.h"
#include "ostrel/quarn/tesk_system.h"
#include "ostrel/quarn/tesk_entity.h"
#include "tesk/api_block.h"
#include "tesk/attrib_transvoy_id.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"
#include "tesk/topology.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <barrier>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kFacesPerThread = 4000;

// A lone part of one body of kFacesPerThread faces.
std::filesystem::path writePart() {
    BODY* faces = tesk::testing::makeFaces(static_cast<int>(kFacesPerThread));
    ENTITY_LIST list;
    list.add(faces);
    std::vector<unsigned char> bytes;
    const bool saved = api_save_entity_list_to_buffer(list, bytes).ok();
    api_del_entity(faces);
    if (!saved) throw std::runtime_error("the kernel did not save the part");
    ostrel::model::Model model;
    model.signature = ostrel::model::makeSignature(ostrel::model::LineKind::VelkorV5Product);
    model.structure.references.resize(1);
    model.structure.roots.emplace_back();
    model.structure.roots.back().target = 1;
    model.parts.emplace_back();
    model.parts.back().reference = 1;
    model.parts.back().bodies.push_back({ostrel::model::KernelData{std::move(bytes)}});
    const auto file = std::filesystem::temp_directory_path() /
                      ("import_quarn_entity_bench-" + std::to_string(::getpid()) + ".vlkproduct");
    std::ofstream(file, std::ios::binary) << ostrel::model::writeModel(model);
    return file;
}

// One imported copy of the part per thread, with the references to its faces.
class Parts {
public:
    explicit Parts(std::size_t threads) : m_file(writePart()), m_document(QOBOstWString(m_file.wstring())) {
        QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), m_document, m_structure);
        m_entities.resize(threads);
        m_results.resize(threads);
        m_faces.resize(threads);
    }
    ~Parts() {
        release();
        std::filesystem::remove(m_file);
    }
    // Fresh entities (no attributes yet) and their references.
    void reimport() {
        release();
        for (std::size_t t = 0; t < m_entities.size(); ++t) {
            m_results[t] = QOBOstTeskPartImporter().Import(m_structure.GetReferenceFromId(1).GetDocument(),
                                                           m_entities[t]);
            m_faces[t].clear();
            for (std::uint32_t face = 0; face < kFacesPerThread; ++face) {
                ostrel::model::EntityRef ref;
                ref.kernelKind = ostrel::model::FaceKernel;
                ref.body = 0;
                ref.element = face;
                m_faces[t].push_back(ostrel::testing::entityOf(m_results[t], ref));
            }
        }
    }
    const std::vector<QOBOstEntity>& faces(std::size_t thread) const { return m_faces[thread]; }

private:
    void release() {
        for (ENTITY_LIST& list : m_entities) QOBOstTeskSystem::ReleasePartEntities(list);
    }

    std::filesystem::path m_file;
    QOBOstDocument m_document;
    QOBOstInputProductStructure m_structure;
    std::vector<ENTITY_LIST> m_entities;
    std::vector<QOBOstPartImportResult> m_results;
    std::vector<std::vector<QOBOstEntity>> m_faces;
};

// Runs `work(thread)` on `threads` threads of their own per iteration, timing only that.
template <class Work>
void onThreads(benchmark::State& state, Parts& parts, std::size_t threads, const Work& work,
               const std::function<void()>& prepare) {
    bool stop = false;
    std::barrier start(static_cast<std::ptrdiff_t>(threads + 1));
    std::barrier done(static_cast<std::ptrdiff_t>(threads + 1));
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            tesk::testing::ModellerScope own;  // as on the kernel's pool workers
            for (;;) {
                start.arrive_and_wait();
                if (stop) return;
                work(t);
                done.arrive_and_wait();
            }
        });
    }
    for (auto _ : state) {
        state.PauseTiming();
        parts.reimport();
        prepare();
        state.ResumeTiming();
        start.arrive_and_wait();
        done.arrive_and_wait();
    }
    stop = true;
    start.arrive_and_wait();
    for (std::thread& worker : workers) worker.join();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(threads * kFacesPerThread));
}

void BM_NumberDistinctFaces(benchmark::State& state) {
    const auto threads = static_cast<std::size_t>(state.range(0));
    tesk::testing::ModellerScope modeller;
    Parts parts(threads);
    std::unique_ptr<zqk::ostrel::EntityConverter> converter;
    onThreads(
        state, parts, threads,
        [&](std::size_t t) {
            for (const QOBOstEntity& face : parts.faces(t)) benchmark::DoNotOptimize(converter->convert(face));
        },
        [&] { converter = std::make_unique<zqk::ostrel::EntityConverter>(); });
}
BENCHMARK(BM_NumberDistinctFaces)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

// What the converter cannot go below: the engine resolving each face and the kernel
// attaching its attribute in a bracket, from the same threads, without the converter.
void BM_ResolveAndAttachAlone(benchmark::State& state) {
    const auto threads = static_cast<std::size_t>(state.range(0));
    tesk::testing::ModellerScope modeller;
    Parts parts(threads);
    onThreads(
        state, parts, threads,
        [&](std::size_t t) {
            int number = 0;
            for (const QOBOstEntity& face : parts.faces(t)) {
                QOBOstTeskEntity target;
                face.GetPartEntity(target);
                ENTITY* entity = target.GetTeskEntity();
                api_block([&] { new ATTRIB_TRANSVOY_ID(entity, ++number); });
            }
        },
        [] {});
}
BENCHMARK(BM_ResolveAndAttachAlone)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
