// The export side's output objects from several threads at once: different references and
// parts serve threads together, and the written file is the one a single thread writes.
#include "export_test_support.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

namespace quarn_test {
namespace {

constexpr std::uint32_t kParts = 16;
constexpr unsigned kThreads = 4;

// One assembly (id 1000) placing kParts parts; what each part gets is built by `fill` for
// each part index, on the threads `run` chooses.
struct Fleet {
    // Declared first, so it outlives the references and instances made on it.
    QOBOstOutputProductStructure structure;
    std::unique_ptr<QOBOstOutputPSReference> top;
    std::vector<std::unique_ptr<QOBOstOutputPSReference>> references;
    std::vector<QOBOstTeskOutputPart> parts;
    std::vector<std::optional<QOBOstOutputPSInstance>> instances;

    // The vectors get their full size before a thread starts. From then on fill(index) touches
    // only the elements at its own index and nothing reallocates, so these vectors need no lock.
    Fleet() : parts(kParts), instances(kParts) {
        top = std::make_unique<QOBOstOutputPSReference>(structure, 1000);
        top->SetDefined(true);
        structure.AddToRoot(QOBOstOutputPSInstance(*top));
        references.resize(kParts);
    }

    // Everything one part's task does: its reference, its part and its use by the assembly.
    void fill(std::uint32_t index, const ENTITY_LIST& entities) {
        // Ids run from 1 to 16, clear of the assembly's 1000.
        references[index] = std::make_unique<QOBOstOutputPSReference>(structure, index + 1);
        QOBOstOutputPSReference& reference = *references[index];
        reference.SetName(L"part " + std::to_wstring(index));
        reference.SetDefined(true);
        parts[index].SetPartEntities(entities);
        QOBOstMiscOutputPartData misc;
        misc.AddUserProperties().AddUserProperty().SetValue(std::to_wstring(index));
        parts[index].SetOutputMiscData(misc);
        reference.SetOutputPartData(parts[index]);
        QOBOstOutputPSInstance& instance = instances[index].emplace(reference);
        instance.SetName(L"use " + std::to_wstring(index));
        place(instance, index, 0, 0);
        instance.SetAlphaColor(static_cast<std::uint16_t>(index));
    }

    // The assembly's instances are added by one task, in order, as an exporter adds them.
    void placeAll() {
        // Dereferences each optional, so fill must have run for every index and the threads must
        // be joined. Going by index keeps the instance order the same however the parts were
        // shared out.
        for (const auto& instance : instances) top->AddInstance(*instance);
    }
};

using ExportThreads = ExportFolder;

TEST_F(ExportThreads, DifferentReferencesAndPartsServeSeveralThreadsAtOnce) {
    std::vector<ENTITY_LIST> entities;
    // Boxes of sizes 1 to 16, made on the test's own thread because boxes appends to m_keep
    // without a lock.
    for (std::uint32_t i = 0; i < kParts; ++i) entities.push_back(boxes({1.0 + i}));

    Fleet alone;
    for (std::uint32_t i = 0; i < kParts; ++i) alone.fill(i, entities[i]);
    alone.placeAll();

    Fleet together;
    std::atomic<std::uint32_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            // next++ hands each index to one thread. A thread stops at the first number past 15,
            // so with four threads next ends at 20.
            for (std::uint32_t i = next++; i < kParts; i = next++) together.fill(i, entities[i]);
        });
    }
    for (std::thread& thread : threads) thread.join();
    together.placeAll();

    fs::create_directories(path("alone"));
    // The same file name in two folders, so a name written into the file couldn't make the bytes
    // differ.
    fs::create_directories(path("together"));
    ASSERT_TRUE(QOBOstProductStructureExporter()
                    .ExportWithPolicy(QOBOstPolicy(), alone.structure, target("alone/a.kvb"))
                    .IsSuccess());
    ASSERT_TRUE(QOBOstProductStructureExporter()
                    .ExportWithPolicy(QOBOstPolicy(), together.structure, target("together/a.kvb"))
                    .IsSuccess());
    EXPECT_EQ(bytesOf(path("alone/a.kvb")), bytesOf(path("together/a.kvb")));
    // Guards against two files that are equal but both short of parts.
    EXPECT_EQ(om::readModelFile(path("together/a.kvb")).parts.size(), kParts);
}

TEST_F(ExportThreads, OneIdClaimedFromSeveralThreadsIsGrantedOnce) {
    QOBOstOutputProductStructure structure;
    std::atomic<int> granted{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    // Sized up front so that each thread assigns its own slot. The reference that gets id 42 also
    // stays alive here while the other threads try for it.
    std::vector<std::unique_ptr<QOBOstOutputPSReference>> made(kThreads);
    for (unsigned t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            try {
                made[t] = std::make_unique<QOBOstOutputPSReference>(structure, 42);
                made[t]->SetName(L"thread " + std::to_wstring(t));
                ++granted;
            } catch (const QOBOstTeskError& error) {
                // Only the id-in-use error counts as a refusal; another error id leaves the total
                // short and fails the check for 4 - 1 = 3.
                if (error.GetErrorId() == ostrel::kIdInUseId) ++refused;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(granted.load(), 1);
    EXPECT_EQ(refused.load(), static_cast<int>(kThreads) - 1);
}

TEST_F(ExportThreads, ScriptedCallsCountTheirPassesAcrossThreads) {
    om::Script script;
    om::ScriptFailure failure;
    failure.call = "QOBOstTeskOutputPart::SetPartEntities";
    // Four threads make 40 calls, 10 each. No thread reaches 20 alone, so the failure comes only
    // if the passes are counted over the threads together.
    failure.nth = 20;
    script.failures.push_back(failure);
    ostrel::testing::setExportScript(script);
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            QOBOstTeskOutputPart part;
            for (int i = 0; i < 10; ++i) {
                try {
                    part.SetPartEntities(ENTITY_LIST());
                } catch (const QOBOstTeskError&) {
                    ++failed;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failed.load(), 1) << "exactly the 20th call of all fails";
}

}  // namespace
}  // namespace quarn_test
