// Converting a large engine structure and sending it, beside sending the same exchange
// structure already built: what the walk adds to the write and the send.
#include "core/frame/testing/in_process_application.h"
#include "core/spine/handler.h"
#include "core/spine/testing/in_process_parent.h"
#include "import_quarn/testing/test_importer.h"
#include "ostrel/model/generator.h"
#include "support/out_queue_drainer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <unistd.h>

namespace {

using zqk::ostrel::quarn::testing::TestImporter;

// About 10,000 instances over 12 reference levels, without part content.
std::filesystem::path writeLargeAssembly(std::size_t& instances) {
    ostrel::model::GeneratorOptions options;
    options.depth = 12;
    options.parts = 6000;
    options.sharedUses = 911;
    options.bodies = 0;
    options.meshFaces = 0;
    const auto set = ostrel::model::generateSet(options);
    instances = set.front().model.structure.roots.size();
    for (const auto& reference : set.front().model.structure.references) instances += reference.instances.size();
    const auto folder = std::filesystem::temp_directory_path() / ("import_quarn_bench-" + std::to_string(::getpid()));
    return ostrel::model::writeSet(set, folder).front();
}

// The worker's side of a task in this process, with a parent that reads every message off the
// out queue as it comes, without decoding it, so that sending never waits for a full queue
// longer than the parent's reading takes.
class Task {
public:
    Task() {
        m_path = writeLargeAssembly(m_instances);
        m_result = m_importer.importStructure(m_path);
        // One conversion read back whole: the prebuilt structure of the baseline.
        {
            zqk::testing::InProcessParent parent(m_application);
            auto first = std::make_unique<QOBOstPSImportResult>(*m_result);
            m_importer.process(first);
            m_prebuilt = std::dynamic_pointer_cast<zqk::ExcProductStructure>(parent.next(-1));
            if (!m_prebuilt) throw std::runtime_error("no structure came");
        }
        m_drainer = std::make_unique<OutQueueDrainer>(m_application.out());
    }
    ~Task() {
        m_drainer.reset();
        std::filesystem::remove_all(m_path.parent_path());
    }

    TestImporter& importer() { return m_importer; }
    std::unique_ptr<QOBOstPSImportResult> result() const { return std::make_unique<QOBOstPSImportResult>(*m_result); }
    const std::shared_ptr<zqk::ExcProductStructure>& prebuilt() const { return m_prebuilt; }
    std::size_t instances() const { return m_instances; }

private:
    // Room for the whole structure while the first conversion is read back unthreaded.
    mp::testing::InProcessApplication m_application{{}, {100000, 64 * 1024}};
    TestImporter m_importer;
    std::filesystem::path m_path;
    std::size_t m_instances = 0;
    std::unique_ptr<QOBOstPSImportResult> m_result;
    std::shared_ptr<zqk::ExcProductStructure> m_prebuilt;
    std::unique_ptr<OutQueueDrainer> m_drainer;  // once the first conversion was read back
};

Task& task() {
    static Task instance;
    return instance;
}

void BM_ConvertAndSendStructure(benchmark::State& state) {
    Task& t = task();
    for (auto _ : state) {
        state.PauseTiming();
        t.importer().forgetConversion();
        auto result = t.result();
        state.ResumeTiming();
        t.importer().process(result);
    }
    state.counters["instances"] = static_cast<double>(t.instances());
}
BENCHMARK(BM_ConvertAndSendStructure)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine's part of the conversion: the same getters in the same walk, nothing built.
void readInstance(const QOBOstInputPSInstance& instance, std::set<std::uint32_t>& seen);

void readReference(const QOBOstInputPSReference& reference, const QOBOstInputPSInstance& instance,
                   std::set<std::uint32_t>& seen) {
    benchmark::DoNotOptimize(reference.IsPart());
    benchmark::DoNotOptimize(reference.GetUniqueID());
    benchmark::DoNotOptimize(reference.GetReferenceName());
    benchmark::DoNotOptimize(instance.GetInstanceName());
    benchmark::DoNotOptimize(reference.GetStorageName());
    for (std::size_t i = 0; i < reference.GetInstancesCount(); ++i) readInstance(reference.GetInstance(i), seen);
}

void readInstance(const QOBOstInputPSInstance& instance, std::set<std::uint32_t>& seen) {
    const QOBOstInputPSReference reference = instance.GetReference();
    if (seen.insert(reference.GetUniqueID()).second) readReference(reference, instance, seen);
    QOBOstWString text;
    benchmark::DoNotOptimize(instance.GetGUID(text));
    benchmark::DoNotOptimize(instance.GetPID(text));
    benchmark::DoNotOptimize(instance.GetPersistentName(text));
    benchmark::DoNotOptimize(instance.GetInstanceName());
    double matrix[3][3];
    double translation[3];
    benchmark::DoNotOptimize(instance.GetInstancePositionMatrix(matrix, translation));
    std::uint16_t channels[4];
    benchmark::DoNotOptimize(instance.GetRGBColor(channels[0], channels[1], channels[2]));
    benchmark::DoNotOptimize(instance.GetAlphaColor(channels[3]));
    bool flag = false;
    benchmark::DoNotOptimize(instance.GetHidden(flag));
    benchmark::DoNotOptimize(instance.GetSuppressed(flag));
}

void BM_ReadEngineStructureAlone(benchmark::State& state) {
    Task& t = task();
    const QOBOstInputProductStructure& structure = t.importer().structure();
    for (auto _ : state) {
        std::set<std::uint32_t> seen;
        for (std::size_t i = 0; i < structure.GetRootInstancesCount(); ++i)
            readInstance(structure.GetRootInstance(i), seen);
    }
    state.counters["instances"] = static_cast<double>(t.instances());
}
BENCHMARK(BM_ReadEngineStructureAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SendPrebuiltStructure(benchmark::State& state) {
    Task& t = task();
    for (auto _ : state) zqk::Handler::sendObject(t.prebuilt());
    state.counters["instances"] = static_cast<double>(t.instances());
}
BENCHMARK(BM_SendPrebuiltStructure)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
