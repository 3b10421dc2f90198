// The mechanical read-outs of several part results walked at once, one thread per part, as
// the import's pool reads them: each thread sees what a lone walk sees, the scripted getter
// failures are counted across the threads, and nothing outlives the walks.
#include "mechanical_walk.h"
#include "ostrel/quarn/all.h"
#include "quarn_test_support.h"
#include "tesk/entity.h"
#include "tesk/test_builder.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

namespace {

using namespace quarn_test;
namespace model = ostrel::model;

// Entities counts each one visited, and kernelTargets those among them that lead to a kernel
// entity, so the second never exceeds the first.
struct WalkCounts {
    std::size_t entities = 0;
    std::size_t kernelTargets = 0;
    bool operator==(const WalkCounts&) const = default;
};

// PMI is walked first, so a failing GetManufacturingData throws midway. The counts are local and
// are lost with the exception, which lets a caller simply walk again from zero.
WalkCounts walkPart(const QOBOstPartImportResult& part) {
    WalkCounts counts;
    const auto visit = [&](const QOBOstEntity& entity) {
        ++counts.entities;
        QOBOstTeskEntity kernel;
        if (entity.GetPartEntity(kernel) && kernel.GetTeskEntity() != nullptr) {
            if (!tesk::is_alive(kernel.GetTeskEntity())) ADD_FAILURE() << "a dead kernel target";
            ++counts.kernelTargets;
        }
    };
    ostrel_fuzz::walkPmi(part.GetPMIData(), visit);
    ostrel_fuzz::walkMfg(part.GetManufacturingData(), visit);
    return counts;
}

class ReadOutThreads : public EngineFolder {
protected:
    // Only builds the model; the test adds its failure script before writing the file.
    void SetUp() override {
        EngineFolder::SetUp();
        ASSERT_TRUE(m_modeller.ok());
        model::GeneratorOptions options;
        options.parts = 4;
        options.depth = 2;
        options.bodies = 2;
        options.pmi = 2;
        options.features = 2;
        options.meshFaces = 0;
        m_model = model::generateSet(options).front().model;
    }

    tesk::testing::ModellerScope m_modeller;
    model::Model m_model;
};

TEST_F(ReadOutThreads, EachPartsWalkOnItsOwnThreadSeesWhatALoneWalkSees) {
    // The third manufacturing getter call of the file fails, whichever thread makes it.
    m_model.script.emplace();
    model::ScriptFailure failure;
    failure.call = "QOBOstPartImportResult::GetManufacturingData";
    // The lone walks make calls 1 to 4, one per part, so call 4 + 3 = 7 falls among the threads,
    // which make at least eight.
    failure.nth = m_model.parts.size() + 3;
    failure.errorId = 4711;
    m_model.script->failures.push_back(failure);
    {
        QOBOstDocument document(wide(writeModel("assembly.vlkproduct", m_model)));
        QOBOstInputProductStructure structure;
        QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), document, structure);
        ENTITY_LIST entities;
        std::vector<QOBOstPartImportResult> parts;
        for (const model::Part& part : m_model.parts) {
            parts.push_back(
                QOBOstTeskPartImporter().Import(structure.GetReferenceFromId(part.reference).GetDocument(), entities));
        }
        std::vector<WalkCounts> alone;
        for (const QOBOstPartImportResult& part : parts) alone.push_back(walkPart(part));

        // Sized in advance so that each thread writes only its own element, without a lock and
        // without the vector moving.
        std::vector<WalkCounts> together(parts.size());
        std::atomic<int> failed{0};
        std::vector<std::thread> threads;
        for (std::size_t p = 0; p < parts.size(); ++p) {
            // The index is captured by value because the loop changes p while the threads run.
            threads.emplace_back([&, p] {
                for (int round = 0; round < 2; ++round) {
                    try {
                        together[p] = walkPart(parts[p]);
                    } catch (const QOBOstTeskError& error) {
                        // Only the scripted error is counted. The repeated walk stands outside the
                        // try block, so an exception from it would leave the thread and end the
                        // program.
                        if (error.GetErrorId() == 4711) ++failed;
                        together[p] = walkPart(parts[p]);  // the script fails one call only
                    }
                }
            });
        }
        // Joining comes before the comparison, which reads what the threads wrote.
        for (std::thread& thread : threads) thread.join();
        EXPECT_EQ(together, alone);
        EXPECT_EQ(failed.load(), 1);
        // Rules out an equality that holds merely because no walk reached a kernel entity.
        EXPECT_GT(alone[0].kernelTargets, 0u);
        QOBOstTeskSystem::ReleasePartEntities(entities);
    }
    EXPECT_EQ(ostrel::testing::liveReadOuts(), 0u);
    EXPECT_EQ(ostrel::testing::liveResults(), 0u);
    EXPECT_EQ(ostrel::testing::livePartEntities(), 0u);
}

}  // namespace
