/*
 * Drives the engine through its public classes while the fixture's environment variable points the
 * journal into the test's folder, then parses that file back and checks it line by line. Each test
 * finishes its engine work before it reads: the first closes the guard's scope, since the guard's
 * end writes a line itself, and the threaded one joins its writers. Line counts are asserted
 * before lines are indexed, so a missing line stops the test instead of reading past the vector.
 * Option values come back as text, while ids and counts come back as numbers.
 */
#include "ostrel/quarn/all.h"
#include "journal_support.h"
#include "quarn_test_support.h"
#include "tesk/entity.h"
#include "tesk/test_builder.h"
#include "test_options.h"

#include <rapidjson/document.h>

#include <cstdlib>
#include <map>
#include <set>
#include <thread>

namespace {

using namespace quarn_test;

// The six expected lines follow the calls in the inner scope: option write, structure import, part
// import, failed part import, release and the guard's end. Building a policy or reading references
// adds no line.
TEST_F(Journal, OneLinePerCallOptionWriteAndReleaseThenTheLiveCountsAtTheEnd) {
    tesk::testing::ModellerScope modeller;
    ASSERT_TRUE(modeller.ok());
    ostrel::model::GeneratorOptions options;
    options.parts = 1;
    options.depth = 2;
    const fs::path file = writeModel("assembly.vlkproduct", ostrel::model::generateSet(options).front().model);
    std::uint32_t partId = 0;
    // Declared outside the guard's scope so that it is destroyed after the guard. The copy
    // assigned at the end of the scope is what the final line's live counts should still see.
    QOBOstInputProductStructure outlivesTheGuard;
    {
        // Declared first in the scope, so it is destroyed last: the local document, structure and
        // policy are already gone when it writes the end line.
        QOBOstTeskSystemInitGuard guard;
        QOBOstPolicy policy;
        MeshOptions mesh;
        mesh.chordHeight = 7;
        policy.SetOptions(mesh);
        QOBOstDocument document(wide(file));
        QOBOstInputProductStructure structure;
        QOBOstProductStructureImporter().ImportWithPolicy(policy, document, structure);
        const QOBOstInputPSReference part = structure.GetReferenceFromId(
            structure.GetRootInstance(0).GetReference().GetInstance(0).GetReference().GetUniqueID());
        partId = part.GetUniqueID();
        ENTITY_LIST entities;
        QOBOstTeskPartImporter importer;
        importer.ImportWithPolicy(policy, part.GetDocument(), entities);
        // Makes the next call of this name throw. The call before it went through
        // ImportWithPolicy, which is a separate name.
        ostrel::testing::failCall("QOBOstTeskPartImporter::Import");
        EXPECT_THROW(importer.Import(part.GetDocument(), entities), QOBOstTeskError);
        QOBOstTeskSystem::ReleasePartEntities(entities);
        // Still alive when the guard ends, with the part's document it made.
        outlivesTheGuard = structure;
    }
    const std::vector<rapidjson::Document> lines = journalLines(m_journal);
    ASSERT_EQ(lines.size(), 6u);
    for (const rapidjson::Document& line : lines) EXPECT_EQ(field(line, "thread"), "main");

    EXPECT_EQ(field(lines[0], "kind"), "option");
    EXPECT_EQ(field(lines[0], "class"), "TestMeshOptions");
    EXPECT_EQ(field(lines[0]["values"], "chordHeight"), "7");
    EXPECT_EQ(field(lines[0]["values"], "keepSeams"), "false");

    EXPECT_EQ(field(lines[1], "kind"), "call");
    EXPECT_EQ(field(lines[1], "call"), "QOBOstProductStructureImporter::ImportWithPolicy");
    EXPECT_EQ(field(lines[1], "document"), file.string());
    EXPECT_EQ(field(lines[1], "outcome"), "ok");

    EXPECT_EQ(field(lines[2], "call"), "QOBOstTeskPartImporter::ImportWithPolicy");
    EXPECT_EQ(lines[2]["reference"].GetUint(), partId);
    EXPECT_EQ(lines[2]["entities"].GetUint(), 1u);
    EXPECT_EQ(field(lines[3], "call"), "QOBOstTeskPartImporter::Import");
    EXPECT_EQ(field(lines[3], "outcome"), "error");
    EXPECT_EQ(lines[3]["errorId"].GetInt(), ostrel::kInjectedFailureId);

    EXPECT_EQ(field(lines[4], "kind"), "release");
    // One entity although two imports were given the same list: the failed import added none.
    EXPECT_EQ(lines[4]["listed"].GetUint(), 1u);
    EXPECT_EQ(lines[4]["released"].GetUint(), 1u);

    EXPECT_EQ(field(lines[5], "kind"), "end");
    EXPECT_EQ(field(lines[5], "reason"), "guard");
    const rapidjson::Value& live = lines[5]["live"];
    // The document opened by name died with the scope, so the one counted is the part's, held
    // through the surviving structure. Both import results were discarded temporaries, hence zero
    // results.
    EXPECT_EQ(live["documents"].GetUint(), 1u);
    EXPECT_EQ(live["structures"].GetUint(), 1u);
    EXPECT_EQ(live["results"].GetUint(), 0u);
    EXPECT_EQ(live["readOuts"].GetUint(), 0u);
    EXPECT_EQ(live["partEntities"].GetUint(), 0u);
}

TEST_F(Journal, LinesAppendedFromSeveralThreadsArriveWholeWithTheirThread) {
    constexpr int kThreads = 8;
    constexpr int kWritesEach = 150;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            QOBOstPolicy policy;
            MeshOptions mesh;
            for (int i = 0; i < kWritesEach; ++i) {
                // Encodes writer and sequence in one number: thread 3's write 42 gives 3042, and
                // dividing by 1000 yields 3 again. This holds only while kWritesEach stays at or
                // below 1000.
                mesh.chordHeight = t * 1000 + i;
                policy.SetOptions(mesh);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    const std::vector<rapidjson::Document> lines = journalLines(m_journal);
    // 8 threads with 150 writes each make 1200 lines. No guard is used here, so no end line joins
    // them.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kWritesEach));
    std::map<int, std::set<std::string>> threadsOfWriter;
    std::map<int, int> lastOfWriter;
    for (const rapidjson::Document& line : lines) {
        const int value = std::stoi(field(line["values"], "chordHeight"));
        const int writer = value / 1000;
        // Collects the thread names seen per writer; the checks below want exactly one name for
        // each writer and no name shared by two.
        threadsOfWriter[writer].insert(field(line, "thread"));
        // Each thread's lines keep its order.
        if (lastOfWriter.count(writer)) {
            // Compared only from a writer's second line on. Writer 0 starts with value 0, and a
            // map entry created on access would also be 0, so an unguarded check would fail.
            EXPECT_LT(lastOfWriter[writer], value);
        }
        lastOfWriter[writer] = value;
    }
    std::set<std::string> names;
    for (const auto& [writer, seen] : threadsOfWriter) {
        ASSERT_EQ(seen.size(), 1u) << "writer " << writer;
        EXPECT_NE(*seen.begin(), "main");
        names.insert(*seen.begin());
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kThreads));
}

TEST_F(Journal, APartImportWhoseFileIsMissingIsJournaledWithItsReference) {
    ostrel::model::GeneratorOptions options;
    options.multiFile = true;
    options.parts = 1;
    options.depth = 2;
    const auto set = ostrel::model::generateSet(options);
    ASSERT_EQ(set.size(), 2u);
    const fs::path main = writeSet(set);
    // With multiFile the set is the assembly followed by its one part file. Removing the part
    // leaves the structure import working, and only the part import fails.
    fs::remove(m_folder / set[1].name);
    QOBOstDocument document(wide(main));
    QOBOstInputProductStructure structure;
    QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), document, structure);
    std::uint32_t partId = 0;
    for (std::size_t i = 0; i < structure.GetUniqueReferencesCount(); ++i)
        if (structure.GetUniqueReference(i).IsPart()) partId = structure.GetUniqueReference(i).GetUniqueID();
    ENTITY_LIST entities;
    EXPECT_THROW(QOBOstTeskPartImporter().Import(structure.GetReferenceFromId(partId).GetDocument(), entities),
                 QOBOstTeskError);

    const std::vector<rapidjson::Document> lines = journalLines(m_journal);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(field(lines[1], "call"), "QOBOstTeskPartImporter::Import");
    EXPECT_EQ(field(lines[1], "document"), (m_folder / set[1].name).string());
    // Asserted first because RapidJSON's lookup by name requires the member to exist.
    ASSERT_TRUE(lines[1].HasMember("reference"));
    EXPECT_EQ(lines[1]["reference"].GetUint(), partId);
    EXPECT_EQ(lines[1]["errorId"].GetInt(), ostrel::kFileNotFoundId);
}

TEST_F(Journal, NothingIsWrittenWithoutTheVariable) {
    ::unsetenv("OSTREL_JOURNAL");
    // SetUp had set the variable, so this test removes it before its first engine call. The same
    // SetOptions call does write an option line in the other tests.
    QOBOstPolicy policy;
    policy.SetOptions(MeshOptions());
    EXPECT_FALSE(fs::exists(m_journal));
}

}  // namespace
