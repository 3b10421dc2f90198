// The real worker's newer-API importers seen by a parent: what INFO of interface 0 lists,
// and that an IMPORT finds the importers INFO leaves out.
#include <sys/types.h>
#include <unistd.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "real_worker_test.h"
#include "ostrel/model/generator.h"
#include "parent/worker_client.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/options/import_records.h"

namespace {

// Runs one worker per test and drives it only through interface 0, checking both what comes back
// and what is left behind on disk. Each test sends its INFO or IMPORT commands first, through the
// client or through importWith, which reduces an import to its result and stage numbers. Tests
// that need the log then close the worker and search its lines, and one also searches the engine's
// journal. Closing ends the session, so no command can follow it in the same test.
class RealWorker : public e2e::RealWorkerTest {
protected:
    // The interface number is left at the base's default of 0, the same number the tests pass to
    // their commands.
    RealWorker() : RealWorkerTest("quarn") {}
};

using e2e::linesWith;

// Both lists below have thirteen entries for different reasons. Thirteen importers less the
// unlisted IGES and STEP make eleven, and the shared one counts as three formats instead of one,
// so 11 - 1 + 3 = 13 names.
TEST_F(RealWorker, InfoListsElevenImportersInRegistrationOrderWithoutIgesAndStep) {
    const zqk::Result result = m_client->run(parent::infoCommand(0), kCommandWait);
    // Fatal, because the format list is read out of this result next.
    ASSERT_EQ(result.code, 1);
    const zqk::TransvoyInfo info = parent::readInfo(result);
    std::vector<std::wstring> names;
    for (const auto& format : info.importFormats) names.push_back(format->name());
    // Eleven importers; the shared one brings the three formats of Creo, NX and Solid Edge.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"TESK", L"VELKOR V4", L"VELKOR V5", L"Creo Elements/Pro", L"NX",
                                                L"Solid Edge", L"Inventor", L"JT", L"Parasolid", L"Grivelt", L"STL",
                                                L"VDA-FS", L"XQRM"}));

    // All thirteen are available, in registration order; two of them are just not listed.
    const std::vector<std::string> importers{
        "TESK importer",      "VELKOR V4 importer",
        "VELKOR V5 importer", "Common importer for Creo Elements/Pro (Pro/ENGINEER), NX and Solid Edge formats",
        "IGES importer",      "Inventor importer",
        "JT importer",        "Parasolid importer",
        "Grivelt importer",   "STEP importer",
        "STL importer",       "VDA-FS importer",
        "XQRM importer"};
    // The log is read only after the worker is closed, so this has to come after the INFO command.
    const std::vector<std::string> log = closeAndReadLog();
    std::size_t at = 0;
    for (const std::string& importer : importers) {
        // The position carries over from one importer to the next, so a line that is present but
        // earlier than its predecessor's counts as missing.
        const std::string line = importer + " OK";
        while (at < log.size() && log[at].find(line) == std::string::npos) ++at;
        // Fatal, because after a miss the position is at the end of the log and every later
        // importer would fail as well.
        ASSERT_LT(at, log.size()) << line << " missing or out of order";
    }
}

// Neither file is ever written, so no import is expected to succeed. The test only shows that the
// ending was matched to an importer, which then logged its start.
TEST_F(RealWorker, AnImportFindsTheImportersInfoLeavesOut) {
    for (const wchar_t* file : {L"absent.igs", L"absent.stp"}) {
        const zqk::Result result = m_client->run(parent::importCommand(0, (m_folder / file).wstring(), false),
                                                 kCommandWait);
        // The result code is left open on purpose; only the message given for an unknown ending is
        // ruled out.
        EXPECT_NE(result.message, L"Unsupported file type.") << mp::wideToAnsi(result.message);
    }
    const std::vector<std::string> log = closeAndReadLog();
    // Exactly one line each: one import per ending, and neither starts the other's importer.
    for (const char* started : {"IGES importer started", "STEP importer started"})
        EXPECT_EQ(linesWith(log, started), 1u) << started;
}

// An IMPORT of the file with the record (or none): its result and the stage ends that
// arrived before it, in order. Geometry buffers are taken over and removed.
struct Imported {
    zqk::Result result;
    std::vector<int> stageEnds;
};

// A free function, so it can use only the fixture's public runCollecting; the tests pass
// themselves as the worker.
Imported importWith(RealWorker& worker, const std::filesystem::path& file, zqk::FormatOptionsPtr record) {
    zqk::Command command = parent::importCommand(0, file.wstring(), false);
    if (record) command.importOptions->setFormatOptions(record);
    auto collected = worker.runCollecting(command);
    Imported imported{collected.result, {}};
    for (const auto& object : collected.objects) {
        // The cast gives null for objects of other classes, which are skipped, so the stage
        // numbers keep their order of arrival.
        if (auto stage = std::dynamic_pointer_cast<zqk::ExcStageFinished>(object))
            imported.stageEnds.push_back(stage->stage());
    }
    return imported;
}

TEST_F(RealWorker, EveryFormatImportsToItsLastStageWithItsRecordAndWithout) {
    using ostrel::model::LineKind;
    struct Case {
        LineKind kind;
        // Null for TESK, STL and VDA-FS, which are therefore imported once; the other twelve kinds
        // are imported twice, 27 imports in all.
        zqk::FormatOptionsPtr record;
        const char* started;
        const char* absent;       // null: no record is read
        const char* engineClass;  // what the record reaches
        // The stage that must be among those reported: 3 for STL, 5 for the other kinds.
        int lastStage;
    };
    const Case cases[] = {
        {LineKind::Tesk, nullptr, "TESK importer started", nullptr, nullptr, 5},
        {LineKind::VelkorV4, std::make_shared<zqk::imp::OptionsVelkorV4>(), "VELKOR V4 importer started",
         "VelkorV4 format options are absent", "QOBOstImportOptionsVelkorV4", 5},
        {LineKind::VelkorV5Product, std::make_shared<zqk::imp::OptionsVelkorV5>(), "VELKOR V5 importer started",
         "VELKOR V5 format options are absent", "QOBOstImportOptionsVelkorV5", 5},
        {LineKind::CreoAssembly, std::make_shared<zqk::imp::OptionsCreo>(),
         "Common importer for Creo, NX and Solid Edge started", "Creo format options were not provided",
         "QOBOstImportOptionsCreo", 5},
        {LineKind::Nx, std::make_shared<zqk::imp::OptionsNX>(), "Common importer for Creo, NX and Solid Edge started",
         "NX format options were not provided", "QOBOstImportOptionsNXDirect", 5},
        {LineKind::SolidEdge, std::make_shared<zqk::imp::OptionsSolidEdge>(),
         "Common importer for Creo, NX and Solid Edge started", "Solid Edge format options were not provided",
         "QOBOstImportOptionsSolidEdgeDirect", 5},
        {LineKind::Iges, std::make_shared<zqk::imp::OptionsIGES>(), "IGES importer started",
         "IGES format options are absent", "QOBOstImportOptionsIges", 5},
        {LineKind::Inventor, std::make_shared<zqk::imp::OptionsInventor>(), "Inventor importer started",
         "Inventor format options are absent", "QOBOstImportOptionsInventor", 5},
        {LineKind::Jt, std::make_shared<zqk::imp::OptionsJT>(), "JT Direct importer started",
         "JT format options are absent", "QOBOstImportOptionsJTDirect", 5},
        {LineKind::ParasolidText, std::make_shared<zqk::imp::OptionsParasolid>(), "Parasolid Direct importer started",
         "Parasolid format options are absent", "QOBOstImportOptionsParasolid", 5},
        {LineKind::GriveltAssembly, std::make_shared<zqk::imp::OptionsGrivelt>(), "Grivelt Direct importer started",
         "Grivelt format options are absent", "QOBOstImportOptionsGriveltDirect", 5},
        {LineKind::Step, std::make_shared<zqk::imp::OptionsSTEP>(), "STEP importer started",
         "STEP format options are absent", "QOBOstImportOptionsStep", 5},
        {LineKind::Stl, nullptr, "STL importer started", nullptr, nullptr, 3},
        {LineKind::VdaFs, nullptr, "VDA-FS importer started", nullptr, nullptr, 5},
        {LineKind::Xqrm, std::make_shared<zqk::imp::OptionsXQRM>(), "XQRM importer started",
         "XQRM format options are absent", "QOBOstImportOptionsXQRM", 5},
    };
    std::vector<std::string> files;
    for (const Case& c : cases) {
        ostrel::model::GeneratorOptions options;
        options.kind = c.kind;
        options.parts = 2;
        options.depth = 2;
        // The count of files so far makes the stem unique (m0, m1 and so on), so the sets can
        // share one folder.
        const auto set = ostrel::model::generateSet(options, "m" + std::to_string(files.size()));
        const auto file = ostrel::model::writeSet(set, m_folder).front();
        files.push_back(file.string());
        SCOPED_TRACE(file.string());
        // The pass without a record produces the "absent" line checked later, and the pass with it
        // puts the engine class into the journal.
        for (bool withRecord : {false, true}) {
            if (withRecord && !c.record) continue;
            const Imported imported = importWith(*this, file, withRecord ? c.record : nullptr);
            EXPECT_EQ(imported.result.code, 1) << mp::wideToAnsi(imported.result.message);
            // Fatal, since front() on an empty vector is undefined.
            ASSERT_FALSE(imported.stageEnds.empty());
            EXPECT_EQ(imported.stageEnds.front(), 1);
            // Looks for the stage anywhere in the list, so it need not be the final entry.
            EXPECT_NE(std::find(imported.stageEnds.begin(), imported.stageEnds.end(), c.lastStage),
                      imported.stageEnds.end());
        }
    }
    // Closing comes before reading the journal too, so that the engine has finished writing it.
    const std::vector<std::string> log = closeAndReadLog();
    const std::string journal = mp::testing::readFile(m_folder / "journal.jsonl");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.started);
        if (c.absent) {
            EXPECT_GE(linesWith(log, c.absent), 1u);
        }
        if (c.engineClass) {
            // The closing quote is part of the search text, so a longer class name with the same
            // beginning does not match.
            EXPECT_NE(journal.find(std::string("\"class\":\"") + c.engineClass + "\""), std::string::npos);
        }
    }
    // The counts follow from the passes: TESK has no record and runs once, VELKOR V4 runs twice,
    // and Creo, NX and Solid Edge share one importer, giving 3 x 2 = 6.
    EXPECT_EQ(linesWith(log, "TESK importer started"), 1u);
    EXPECT_EQ(linesWith(log, "VELKOR V4 importer started"), 2u);
    EXPECT_EQ(linesWith(log, "Common importer for Creo, NX and Solid Edge started"), 6u);
}

TEST_F(RealWorker, APartFileInAnotherFolderIsFoundAlongTheRecordsSearchPath) {
    ostrel::model::GeneratorOptions options;
    options.kind = ostrel::model::LineKind::Inventor;
    options.parts = 2;
    options.depth = 2;
    options.multiFile = true;
    const auto set = ostrel::model::generateSet(options, "top");
    // Guards written[1] below, and makes sure there is a part file to move away.
    ASSERT_GT(set.size(), 1u);
    const auto written = ostrel::model::writeSet(set, m_folder / "assembly");
    std::filesystem::create_directories(m_folder / "library");
    // Starts at 1 so that the top file stays in the assembly folder while its parts move to the
    // library.
    for (std::size_t i = 1; i < written.size(); ++i)
        std::filesystem::rename(written[i], m_folder / "library" / written[i].filename());

    // Without a record the moved parts are not found: the import ends with code 2 and its message
    // names the first moved file.
    const Imported alone = importWith(*this, written.front(), nullptr);
    EXPECT_EQ(alone.result.code, 2);
    EXPECT_NE(alone.result.message.find(written[1].filename().wstring()), std::wstring::npos)
        << mp::wideToAnsi(alone.result.message);

    auto record = std::make_shared<zqk::imp::OptionsInventor>();
    record->setAssemblySearchPaths((m_folder / "library").wstring());
    // The search paths before the assembly's folder.
    record->setAssemblyPathPreference(static_cast<zqk::EAssemblyPathPrefType>(1));
    // Same file and same worker as before, so the record alone accounts for the change from code 2
    // to code 1.
    const Imported found = importWith(*this, written.front(), record);
    EXPECT_EQ(found.result.code, 1) << mp::wideToAnsi(found.result.message);
    EXPECT_NE(std::find(found.stageEnds.begin(), found.stageEnds.end(), 5), found.stageEnds.end());
}

}  // namespace
