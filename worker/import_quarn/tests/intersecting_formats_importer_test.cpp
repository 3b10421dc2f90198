// The shared Creo, NX and Solid Edge importer: which records its name and file head choose,
// in which order, and the workplanes a Solid Edge record leaves out of the parts.
#include "core/spine/engine_module.h"
#include "format_importer_support.h"
#include "import_quarn/intersecting_formats_importer.h"
#include "mz_voy/testing/log_capture.h"
#include "ostrel/model/generator.h"
#include "ostrel/quarn/document.h"
#include "ostrel/quarn/product_structure_importer.h"
#include "ostrel/quarn/tesk_part_importer.h"
#include "ostrel/quarn/tesk_system.h"
#include "ostrel/test_hooks.h"
#include "zqk_api/workplane_entity.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace zqk::quarn {
namespace {

using testing::Choice;
using testing::EngineJournal;
using testing::importOptions;
using testing::Opened;
using testing::record;

// One record of each system, each choosing differently, so that whoever applied last shows.
std::vector<FormatOptionsPtr> threeRecords() {
    // The Creo record switches on more than the others, so a later record that overwrites or keeps
    // its values can be told apart. The Solid Edge record stays at its defaults.
    return {record<imp::OptionsCreo>([](imp::OptionsCreo& r) {
                r.setImportVisualization(true);
                r.setImportRootVisualization(true);
                r.setImportPreviewGraphics(true);
                r.setVisuPMIProcessingMode(static_cast<EVisuPMIProcessingMode>(1));
            }),
            record<imp::OptionsSolidEdge>(), record<imp::OptionsNX>([](imp::OptionsNX& r) {
                r.setImportVisualization(true);
                r.setImportGeometry(true);
            })};
}

constexpr const char* kCreo = "QOBOstImportOptionsCreo";
constexpr const char* kSolidEdge = "QOBOstImportOptionsSolidEdgeDirect";
constexpr const char* kNX = "QOBOstImportOptionsNXDirect";

// What each choice leaves in the members: Creo's alone, Solid Edge's over it, or NX's over it
// (rule B keeps Creo's preview and root visualization).
constexpr Choice kByCreo{1, true, true, true, false};
// Applying the untouched Solid Edge record over Creo's clears the three values that kByCreo has
// set; nothing of the earlier record shines through.
constexpr Choice kBySolidEdge{2, false, false, false, false};
// Besides the leading number, only the fourth value differs from kByCreo, so an NX record, unlike
// a Solid Edge one, does not wipe out everything set before it.
constexpr Choice kByNX{3, true, true, false, false};

// Works on a copy, so the constants stay as they are. In the table below it marks the .asm and
// .psm names, whichever record wins; .prt and .par names go without.
Choice spooled(Choice choice) {
    choice.multiProcess = true;
    return choice;
}

TEST(FileTypeSniffing, NameAndHeadChooseTheRecordsInOrder) {
    struct Case {
        const char* label;
        const char* fileName;
        std::optional<std::string> head;  // none: no file there
        std::vector<std::string> classes;
        Choice choice;
        const char* splmsstr;  // the SPLMSSTR line's answer; null: no such line
    };
    // 23 filler bytes and the 8 letters of ASSEMBLY make 31, the last byte that is read. One dash
    // more moves the final letter to byte 32; for the 4 letters of PART it takes five dashes more,
    // 23 + 5 + 4 = 32.
    const std::string filler23(23, '-');
    // Extensions match in either case, as Model.ASM.3 and Part.PAR show, but markers count only in
    // capitals: "assembly" and "nx part" in a head both lead on to the second record.
    const Case cases[] = {
        // Versioned names are Creo's and never opened.
        {"versioned assembly", "Model.ASM.3", std::nullopt, {kCreo}, spooled(kByCreo), nullptr},
        {"versioned part", "model.prt.12", std::nullopt, {kCreo}, kByCreo, nullptr},
        {"Solid Edge part", "Part.PAR", std::nullopt, {kSolidEdge}, kBySolidEdge, nullptr},
        {"Solid Edge sheet metal", "sheet.psm", std::nullopt, {kSolidEdge}, spooled(kBySolidEdge), nullptr},
        {"Creo assembly", "a.asm", "#UGC:2 ASSEMBLY 7", {kCreo}, spooled(kByCreo), nullptr},
        {"Creo assembly, short marker", "a.asm", "header ASSEMBLY", {kCreo}, spooled(kByCreo), nullptr},
        {"assembly of no marker", "a.asm", "SOLIDEDGE assembly", {kCreo, kSolidEdge}, spooled(kBySolidEdge), nullptr},
        {"Creo part", "a.prt", "#UGC:2 PART", {kCreo}, kByCreo, nullptr},
        {"Creo part, short marker", "a.prt", "xPARTx", {kCreo}, kByCreo, nullptr},
        {"NX part with SPLMSSTR", "a.prt", "SPLMSSTR NX 12", {kCreo, kNX}, kByNX, "true"},
        {"NX part without", "a.prt", "nx part", {kCreo, kNX}, kByNX, "false"},
        {"empty part file", "a.prt", "", {kCreo, kNX}, kByNX, "false"},
        {"unopenable part", "gone.prt", std::nullopt, {kCreo, kNX}, kByNX, "false"},
        {"unopenable assembly", "gone.asm", std::nullopt, {kCreo, kSolidEdge}, spooled(kBySolidEdge), nullptr},
        {"digits and letters", "a.prt.12abc", "nothing", {kCreo}, kByCreo, nullptr},
        // Only 31 bytes are read: a marker ending on byte 32 is not there, one byte earlier it is.
        {"marker ends on byte 32",
         "a.asm",
         filler23 + "-ASSEMBLY",
         {kCreo, kSolidEdge},
         spooled(kBySolidEdge),
         nullptr},
        {"marker ends on byte 31", "a.asm", filler23 + "ASSEMBLY", {kCreo}, spooled(kByCreo), nullptr},
        {"part marker ends on byte 32", "a.prt", filler23 + "-----PART", {kCreo, kNX}, kByNX, "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Journal, log and importer are made anew in each pass, so the classes and line counts of
        // one case cannot leak into the next.
        EngineJournal journal;
        const auto file = journal.folder() / c.fileName;
        // An empty head still creates a file, because the optional holds a value: "empty part
        // file" can be opened, while "unopenable part" has nothing on disk.
        if (c.head) std::ofstream(file, std::ios::binary) << *c.head;
        mz_voy::testing::LogCapture log;
        Opened<IntersectingFormatsImporter> importer;
        // Every case offers all three records, so which ones are written depends on the name and
        // the head alone.
        importer.applyFormatOptions(importOptions(file.wstring(), threeRecords()));

        EXPECT_EQ(testing::choiceOf(importer), c.choice);
        // Compares the order too: where two classes are expected, Creo's is written first and the
        // other over it.
        EXPECT_EQ(journal.classesWritten(), c.classes);
        EXPECT_EQ(log.count(4, "Common importer for Creo, NX and Solid Edge started"), 1u);
        // Matters only for cases without a file. "gone.prt" counts as opened through its SPLMSSTR
        // answer and "gone.asm" through its two classes, so each must log one failure;
        // "model.prt.12" meets none of the conditions and must log none.
        const bool opened = c.head.has_value() || c.splmsstr || c.classes.size() > 1;
        EXPECT_EQ(log.count(2, "Cannot open input file: " + file.string()), opened && !c.head ? 1u : 0u) << log.text();
        if (c.splmsstr) {
            EXPECT_EQ(log.count(5, std::string("first 32 bytes has SPLMSSTR: ") + c.splmsstr), 1u) << log.text();
        } else {
            // Holds for Creo parts too: a PART marker settles the choice without this line being
            // logged.
            EXPECT_EQ(log.count("first 32 bytes has SPLMSSTR"), 0u);
        }
    }
}

TEST(FileTypeSniffing, AnAbsentSecondRecordLeavesCreosChoice) {
    EngineJournal journal;
    const auto file = journal.folder() / "b.asm";
    std::ofstream(file, std::ios::binary) << "no marker";
    mz_voy::testing::LogCapture log;
    Opened<IntersectingFormatsImporter> importer;
    // Only the Creo record is handed over, though a .asm file without a marker asks for Solid
    // Edge's as well. The missing one is logged and skipped, not treated as an error.
    importer.applyFormatOptions(importOptions(file.wstring(), {threeRecords().front()}));
    // The multi-process flag is still set, so it does not depend on the Solid Edge record being
    // there.
    EXPECT_EQ(testing::choiceOf(importer), spooled(kByCreo));
    EXPECT_EQ(journal.classesWritten(), std::vector<std::string>{kCreo});
    EXPECT_EQ(log.count(4, "Applying Creo options to Ostrel"), 1u);
    EXPECT_EQ(log.count(4, "Solid Edge format options were not provided"), 1u);

    // Shares the log with the importer above. That one had a Creo record and a .asm file, so the
    // two single lines counted below can only come from this one.
    Opened<IntersectingFormatsImporter> withoutAny;
    withoutAny.applyFormatOptions(importOptions(L"/nowhere/c.prt"));
    EXPECT_EQ(testing::choiceOf(withoutAny), Choice{});
    EXPECT_EQ(log.count(4, "Creo format options were not provided"), 1u);
    EXPECT_EQ(log.count(4, "NX format options were not provided"), 1u);
}

// ---- workplane filter ----------------------------------------------------------------------

// A generated Solid Edge assembly whose parts each carry one workplane body beside their
// other three (the generator's four body templates), read by the engine, with the engine
// module running.
class WorkplaneFilter : public ::testing::Test {
protected:
    void SetUp() override {
        ::ostrel::testing::reset();
        ::ostrel::model::GeneratorOptions options;
        options.kind = ::ostrel::model::LineKind::SolidEdge;
        // importParts() expects this number, and the queue counts in the tests follow from it.
        options.parts = 3;
        options.depth = 2;
        options.sharedUses = 0;
        options.bodies = 4;
        options.meshFaces = 0;
        const auto set = ::ostrel::model::generateSet(options);
        m_file = ::ostrel::model::writeSet(set, mp::testing::testFolder("import_quarn_workplanes")).front();
        QOBOstDocument document{QOBOstWString(m_file.wstring())};
        // The structure goes into the importer's own member, from which importParts() reads it
        // later.
        QOBOstProductStructureImporter().ImportWithPolicy(importer.policy, document, importer.inputProductStructure);
    }
    void TearDown() override {
        // A test has to queue each entity it imported, filtered out or not; whatever is left
        // unqueued stays alive and fails the count below.
        importer.releasePendingEntities();
        EXPECT_EQ(::ostrel::testing::livePartEntities(), 0u);
    }

    // Each part's entities as the part import restores them.
    std::vector<ENTITY_LIST> importParts() {
        std::vector<ENTITY_LIST> parts;
        const QOBOstInputProductStructure& structure = importer.inputProductStructure;
        for (std::size_t i = 0; i < structure.GetUniqueReferencesCount(); ++i) {
            const QOBOstInputPSReference reference = structure.GetUniqueReference(i);
            // Assemblies are references as well but carry no part entities to import.
            if (!reference.IsPart()) continue;
            parts.emplace_back();
            QOBOstTeskPartImporter().Import(reference.GetDocument(), parts.back());
        }
        // Without this check an empty result would let the callers' loops pass with nothing
        // tested.
        EXPECT_EQ(parts.size(), 3u);
        return parts;
    }

    static int workplanes(const ENTITY_LIST& entities) {
        int count = 0;
        for (ENTITY* entity : entities) count += isWorkplaneEntity(entity) ? 1 : 0;
        return count;
    }

    void applySolidEdgeRecord(int freePlanesMode) {
        // A .par name selects Solid Edge without the file being opened, so this path need not
        // exist.
        importer.applyFormatOptions(importOptions(L"/m/top.par", {record<imp::OptionsSolidEdge>([&](auto& r) {
                                                      r.setTranslateFreePlanesMode(
                                                          static_cast<ETranslateFreePlanesModeType>(freePlanesMode));
                                                  })}));
    }

    // Declared before the importer, so it is constructed first and destroyed last, and the engine
    // module runs for the importer's whole life.
    QobOstQuarn module{false};
    Opened<IntersectingFormatsImporter> importer;
    std::filesystem::path m_file;
};

TEST_F(WorkplaneFilter, WithoutASolidEdgeRecordOrWithFreePlanesOnEveryEntityStays) {
    // The pass without a record has to come first, since the importer keeps the record once it is
    // applied.
    for (std::optional<int> freePlanes : {std::optional<int>{}, std::optional<int>{1}}) {
        if (freePlanes) applySolidEdgeRecord(*freePlanes);
        for (const ENTITY_LIST& part : importParts()) {
            EXPECT_EQ(workplanes(part), 1);
            const ENTITY_LIST filtered = importer.filterPartEntities(part);
            // Compares pointers in order, so the filter must hand back the very same entities and
            // not copies or a new arrangement.
            EXPECT_EQ(std::vector<ENTITY*>(filtered.begin(), filtered.end()),
                      std::vector<ENTITY*>(part.begin(), part.end()));
            importer.queueEntities(filtered);
        }
        EXPECT_EQ(importer.queuedEntityLists(), 3u);
        // Empties the queue, so the next pass again counts three lists, one for each part.
        importer.releasePendingEntities();
    }
}

TEST_F(WorkplaneFilter, ASolidEdgeRecordWithoutFreePlanesDropsTheWorkplanes) {
    // Together with the test above this shows that mode 1 alone keeps the planes; 2 drops them
    // just as 0 does.
    for (int freePlanes : {0, 2}) {
        SCOPED_TRACE(freePlanes);
        applySolidEdgeRecord(freePlanes);
        for (const ENTITY_LIST& part : importParts()) {
            const ENTITY_LIST filtered = importer.filterPartEntities(part);
            EXPECT_EQ(workplanes(filtered), 0);
            // One less, because each generated part has exactly one workplane.
            EXPECT_EQ(filtered.count(), part.count() - 1);
            // The rest keeps its order.
            std::vector<ENTITY*> rest;
            for (ENTITY* entity : part)
                if (!isWorkplaneEntity(entity)) rest.push_back(entity);
            EXPECT_EQ(std::vector<ENTITY*>(filtered.begin(), filtered.end()), rest);
            // What a converter hands back once it is done with the part, and the part import's
            // release of what the filter left out, after the conversion.
            importer.queueEntities(filtered);
            // The filter only leaves the workplanes out of its answer and does not release them.
            // Without this second list they would outlive the import.
            ENTITY_LIST dropped;
            for (ENTITY* entity : part)
                if (isWorkplaneEntity(entity)) dropped.add(entity);
            // The two lists have no entity in common, so none is released twice.
            importer.queueEntities(dropped);
        }
        // Each part's workplane list and its converted list wait for the main thread.
        EXPECT_EQ(importer.queuedEntityLists(), 6u);
        // Queueing alone frees nothing; the entities live until releasePendingEntities() is
        // called.
        EXPECT_GT(::ostrel::testing::livePartEntities(), 0u);
        importer.releasePendingEntities();
        EXPECT_EQ(::ostrel::testing::livePartEntities(), 0u);
    }
}

}  // namespace
}  // namespace zqk::quarn
