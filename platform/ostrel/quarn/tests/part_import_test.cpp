/*
 * Tests the restoring of a part's kernel entities through the part importer, from import to
 * release. Each test writes a model to disk, imports its structure through the shared fixture, and
 * passes a reference's document to the part importer, which appends entities to the caller's list.
 * Those entities stay live until ReleasePartEntities, independent of importer and result. The
 * fixture compares live entity counts before and after, so a test must release what it imported
 * and delete what it made itself.
 */
#include "ostrel/quarn/input_product_structure.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/product_structure_importer.h"
#include "ostrel/quarn/ps_import_result.h"
#include "ostrel/quarn/tesk_part_importer.h"
#include "ostrel/quarn/tesk_system.h"
#include "part_entities.h"
#include "quarn_test_support.h"
#include "result_data.h"
#include "tesk/entity.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"
#include "tesk/test_hooks.h"

#include <algorithm>

namespace {

using namespace quarn_test;
using ostrel::model::Model;

// Kernel data of `count` boxes, saved as one part body's file.
std::vector<unsigned char> savedBoxes(int count) {
    // Makes boxes of sizes 1, 2 and so on, so savedBoxes(2) yields one buffer with two boxes.
    ENTITY_LIST boxes;
    for (int i = 0; i < count; ++i) boxes.add(tesk::testing::makeBox(1.0 + i));
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(api_save_entity_list_to_buffer(boxes, bytes).ok());
    // The buffer no longer needs the boxes; left alive, they would upset the entity count the
    // fixture compares at the end.
    api_del_entity_list(boxes);
    return bytes;
}

// One body per number: {2, 1} makes two bodies holding three boxes in all. The reference id ties
// the part to its entry in the structure.
ostrel::model::Part partOf(std::uint32_t reference, const std::vector<int>& boxesPerBody) {
    ostrel::model::Part part;
    part.reference = reference;
    for (int boxes : boxesPerBody) part.bodies.push_back({ostrel::model::KernelData{savedBoxes(boxes)}});
    return part;
}

// An assembly (1) of a part of two bodies (2: two boxes, then one) and a part of one (3).
Model assemblyOfTwoParts() {
    Model model;
    model.signature = ostrel::model::makeSignature(ostrel::model::LineKind::VelkorV5Product);
    ostrel::model::Structure& s = model.structure;
    s.references.resize(3);
    s.references[0].id = 1;
    s.references[0].name = "Assembly";
    // Only the assembly sets this flag; references 2 and 3 keep the default and are imported as
    // parts.
    s.references[0].part = false;
    s.references[1].id = 2;
    s.references[1].name = "Bracket";
    s.references[2].id = 3;
    s.references[2].name = "Pin";
    for (std::uint32_t id : {2u, 3u}) {
        s.references[0].instances.emplace_back();
        s.references[0].instances.back().target = id;
    }
    s.roots.emplace_back();
    s.roots.back().target = 1;
    model.parts.push_back(partOf(2, {2, 1}));
    model.parts.push_back(partOf(3, {1}));
    return model;
}

// Asks to stop on the first report, whatever the progress, so the import cannot run to its end
// unnoticed.
void stopAtOnceCallback(double, bool& abort) { abort = true; }

// Fixture with a running modeller that checks each test for leftover entities. It also keeps the
// result of the last structure import, which tests clear with m_psResult = {} when they are done.
class PartImport : public EngineFolder {
protected:
    void SetUp() override {
        EngineFolder::SetUp();
        ASSERT_TRUE(m_modeller.ok());
        // Counted after the modeller has started, so whatever it holds by itself is part of the
        // baseline.
        m_entitiesBefore = tesk::testing::liveEntityCount();
    }
    void TearDown() override {
        // The counts are checked before the reset below, so that the reset has no influence on
        // them.
        EXPECT_EQ(ostrel::testing::livePartEntities(), 0u);
        EXPECT_EQ(tesk::testing::liveEntityCount(), m_entitiesBefore);
        tesk::testing::reset();
        EngineFolder::TearDown();
    }
    // The document ends with this function, while the structure returned must still serve
    // references and their documents.
    QOBOstInputProductStructure importStructure(const fs::path& file) {
        QOBOstDocument document(wide(file));
        QOBOstInputProductStructure structure;
        m_psResult = QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), document, structure);
        return structure;
    }

    tesk::testing::ModellerScope m_modeller;
    std::size_t m_entitiesBefore = 0;
    QOBOstPSImportResult m_psResult;
};

// Imports two parts into two lists and follows ownership: imported entities outlive importer and
// results, and release deletes the engine's entities but not a box that the caller had put into
// the list.
TEST_F(PartImport, RestoresFreshEntitiesIntoTheCallersListUntilTheyAreReleased) {
    const Model model = assemblyOfTwoParts();
    const QOBOstInputProductStructure structure = importStructure(writeModel("assembly.vlkproduct", model));
    BODY* callers = tesk::testing::makeBox();  // already in the list, and not the engine's
    ENTITY_LIST bracket;
    bracket.add(callers);
    ENTITY_LIST pin;
    {
        // The inner block ends the importer and both results, so the checks after it see entities
        // that stand on their own.
        QOBOstTeskPartImporter importer;
        const QOBOstPartImportResult first =
            importer.ImportWithPolicy(QOBOstPolicy(), structure.GetReferenceFromId(2).GetDocument(), bracket);
        const QOBOstPartImportResult second = importer.Import(structure.GetReferenceFromId(3).GetDocument(), pin);
        EXPECT_EQ(first.GetPartReferenceId(), 2u);
        EXPECT_EQ(second.GetPartReferenceId(), 3u);
    }
    // 1 box of the caller + 2 from the first body + 1 from the second = 4; the import appends and
    // does not clear the list.
    ASSERT_EQ(bracket.count(), 4);  // the caller's box, then the part's three boxes
    EXPECT_EQ(bracket[0], callers);
    EXPECT_EQ(pin.count(), 1);
    // The three boxes of the bracket and the one of the pin; the caller's box is not counted as
    // the engine's.
    EXPECT_EQ(ostrel::testing::livePartEntities(), 4u);
    for (ENTITY* entity : bracket) EXPECT_TRUE(is_BODY(entity));

    // A copy, because the release empties bracket and the old pointers are still needed to ask
    // which entities are alive.
    const ENTITY_LIST bracketEntities = bracket;
    QOBOstTeskSystem::ReleasePartEntities(bracket);
    // The list is emptied completely, the caller's box included, though that box itself stays
    // alive.
    EXPECT_EQ(bracket.count(), 0);
    EXPECT_EQ(ostrel::testing::livePartEntities(), 1u);
    EXPECT_TRUE(tesk::is_alive(callers));
    // Starts at 1 because index 0 is the caller's box.
    for (int i = 1; i < bracketEntities.count(); ++i) EXPECT_FALSE(tesk::is_alive(bracketEntities[i]));
    QOBOstTeskSystem::ReleasePartEntities(pin);
    // The release left this one alone, so the test has to delete it for the count to match.
    api_del_entity(callers);
    m_psResult = {};
}

// Runs one import through several ways of failing: damaged data, a stop by the callback, and
// failures ordered by a test hook or by a script in the file. After each, the caller's list is
// empty, no entity is left over, and another part can be imported with the same importer.
TEST_F(PartImport, AFailedImportLeavesNoEntityAndNoLiveObject) {
    struct Case {
        const char* what;
        std::function<void(Model&)> prepare;
        int errorId;
        std::string diagnosticHolds;
    };
    const Case cases[] = {
        {"the second body's kernel data is cut short",
         [](Model& m) {
             // The damage is in the second body, so the two boxes of the intact first body must
             // not stay behind either.
             std::vector<unsigned char>& bytes = m.parts[0].bodies[1].kernel.bytes;
             bytes.resize(bytes.size() - 8);
         },
         ostrel::kKernelFailureId, "$.parts[0].bodies[1].kernel"},
        {"the callback stops the import", [](Model&) {}, ostrel::kAbortedId, "progress callback"},
        {"a test fails the call",
         [](Model&) { ostrel::testing::failCall("QOBOstTeskPartImporter::ImportWithPolicy"); },
         ostrel::kInjectedFailureId, "requested by a test"},
        {"the script fails the call for the part",
         [](Model& m) {
             m.script.emplace();
             m.script->failures.push_back({});
             m.script->failures.back().call = "QOBOstTeskPartImporter::ImportWithPolicy";
             // Limits the failure to part 2, which leaves part 3 importable further down.
             m.script->failures.back().reference = 2;
             m.script->failures.back().errorId = 77;
             m.script->failures.back().diagnostic = "scripted";
         },
         77, "scripted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left in the hooks, such as the call ordered to fail.
        ostrel::testing::reset();
        Model model = assemblyOfTwoParts();
        // Has to come before the model is written, since the changes to data and script reach the
        // importer only through the file.
        c.prepare(model);
        {
            const QOBOstInputProductStructure structure = importStructure(writeModel("assembly.vlkproduct", model));
            ENTITY_LIST entities;
            QOBOstTeskPartImporter importer;
            // Only the case that expects an abort gets the stopping callback; the others must fail
            // for their own reason.
            if (c.errorId == ostrel::kAbortedId) importer.SetProgressCallBack(stopAtOnceCallback);
            const QOBOstTeskError error = raisedBy([&] {
                importer.ImportWithPolicy(QOBOstPolicy(), structure.GetReferenceFromId(2).GetDocument(), entities);
            });
            EXPECT_EQ(error.GetErrorId(), c.errorId);
            EXPECT_NE(narrow(error.GetDiagnostic()).find(c.diagnosticHolds), std::string::npos)
                << narrow(error.GetDiagnostic());
            EXPECT_EQ(entities.count(), 0);
            EXPECT_EQ(ostrel::testing::livePartEntities(), 0u);
            EXPECT_EQ(tesk::testing::liveEntityCount(), m_entitiesBefore);
            EXPECT_EQ(ostrel::testing::liveResults(), 1u);  // the structure's own result only
            // The other part still imports: a failure spoils nothing beyond its own call.
            importer.SetProgressCallBack(nullptr);
            const QOBOstPartImportResult pin = importer.Import(structure.GetReferenceFromId(3).GetDocument(), entities);
            EXPECT_EQ(entities.count(), 1);
            QOBOstTeskSystem::ReleasePartEntities(entities);
            // The result is kept in the fixture and would outlive this block, making the count of
            // live results below 1 instead of 0.
            m_psResult = {};
        }
        EXPECT_EQ(ostrel::testing::liveResults(), 0u);
        EXPECT_EQ(ostrel::testing::liveStructures(), 0u);
        EXPECT_EQ(ostrel::testing::liveDocuments(), 0u);
    }
}

// The seam entity references use: a part result's key resolves to its own entities only,
// and to none once they are released or the result is gone.
TEST_F(PartImport, APartResultResolvesOnlyToItsOwnEntities) {
    const QOBOstInputProductStructure structure =
        importStructure(writeModel("assembly.vlkproduct", assemblyOfTwoParts()));
    ENTITY_LIST bracket, pin;
    QOBOstTeskPartImporter importer;
    QOBOstPartImportResult bracketResult = importer.Import(structure.GetReferenceFromId(2).GetDocument(), bracket);
    const QOBOstPartImportResult pinResult = importer.Import(structure.GetReferenceFromId(3).GetDocument(), pin);
    namespace entities = ostrel::quarn::detail::part_entities;
    // The key belongs to the result object; together with a body index it leads to that body's
    // entities.
    const std::uint64_t bracketKey = ostrel::quarn::detail::ResultData::of(bracketResult)->entityKey;
    const std::uint64_t pinKey = ostrel::quarn::detail::ResultData::of(pinResult)->entityKey;

    // The bracket's list began empty, so its three entries split by body: indexes 0 and 1 from the
    // first body, 2 from the second.
    EXPECT_EQ(entities::bodyEntities(bracketKey, 0), (std::vector<ENTITY*>{bracket[0], bracket[1]}));
    EXPECT_EQ(entities::bodyEntities(bracketKey, 1), (std::vector<ENTITY*>{bracket[2]}));
    EXPECT_EQ(entities::bodyEntities(pinKey, 0), (std::vector<ENTITY*>{pin[0]}));
    EXPECT_TRUE(entities::bodyEntities(pinKey, 1).empty());  // the pin has one body

    // Here the entities go while the result lives on; with the bracket below it is the other way
    // round.
    QOBOstTeskSystem::ReleasePartEntities(pin);
    EXPECT_TRUE(entities::bodyEntities(pinKey, 0).empty());
    // Dropping the result ends the lookup only; the entities stay live and still have to be
    // released.
    bracketResult = {};
    EXPECT_TRUE(entities::bodyEntities(bracketKey, 0).empty());
    QOBOstTeskSystem::ReleasePartEntities(bracket);  // still releasable without their result
    m_psResult = {};
}

// Parts in files of their own are read when they are imported, so a deleted file does not stop the
// structure import. It is listed as missing, and importing that part raises a file-not-found error
// while the others restore.
TEST_F(PartImport, MultiFileReferencesReadTheirFileFromTheAssemblysFolderAndAMissingOneFails) {
    ostrel::model::GeneratorOptions options;
    options.multiFile = true;
    options.parts = 3;
    options.depth = 2;
    options.missingFiles = 1;
    const auto set = ostrel::model::generateSet(options);
    ASSERT_EQ(set.size(), 4u);
    const fs::path main = writeSet(set);
    // Deleted after writing, so the assembly still refers to a part whose file is gone.
    fs::remove(m_folder / set[2].name);
    const QOBOstInputProductStructure structure = importStructure(main);

    std::vector<std::string> missing;
    // The iterator starts before the first entry: Current() gives an empty text until Next() has
    // been called.
    QOBOstWStringIterator files = m_psResult.GetMissingFileIterator();
    EXPECT_EQ(narrow(files.Current()), "");  // before the first
    while (files.Next()) missing.push_back(narrow(files.Current()));
    // Two sources feed the list, in this order: the name the model itself records as missing, then
    // the full path of the file deleted above.
    EXPECT_EQ(missing, (std::vector<std::string>{set.front().model.structure.missingFiles[0],
                                                  (m_folder / set[2].name).string()}));

    QOBOstTeskPartImporter importer;
    std::size_t restored = 0, failed = 0;
    for (std::size_t i = 0; i < structure.GetUniqueReferencesCount(); ++i) {
        const QOBOstInputPSReference reference = structure.GetUniqueReference(i);
        if (!reference.IsPart()) continue;
        ENTITY_LIST entities;
        // Part files are named after their reference with the ending added, which identifies the
        // deleted one.
        const bool isMissing = narrow(reference.GetReferenceName()) + ".vlkpart" == set[2].name;
        if (isMissing) {
            EXPECT_EQ(raisedBy([&] { importer.Import(reference.GetDocument(), entities); }).GetErrorId(),
                      ostrel::kFileNotFoundId);
            ++failed;
        } else {
            importer.Import(reference.GetDocument(), entities);
            EXPECT_GT(entities.count(), 0);
            ++restored;
        }
        // Also called after the failed import, where the list should be empty.
        QOBOstTeskSystem::ReleasePartEntities(entities);
    }
    // One failed and two restored account for the three parts asked for, so no part was skipped.
    EXPECT_EQ(failed, 1u);
    EXPECT_EQ(restored, 2u);
    m_psResult = {};
}

}  // namespace
