// The real worker's older-API importers (interface 1) seen by a parent: what INFO lists, and
// what an IMPORT of each format sends before its result.
#include <algorithm>
#include <fstream>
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
#include "zqk_api/exc/product_structure.h"
#include "zqk_api/exc/visualization.h"
#include "zqk_api/options/import_records.h"

namespace {

// Drives a running worker through the base fixture and compares what its importers announce and
// send with fixed expectations. One test sends an info command and checks the format names, then
// the importers' log lines. The other two import a file through importWith, which folds the
// arriving objects into a short string, so one comparison covers both kind and order. The log is
// read through closeAndReadLog, which ends the worker's session, so it comes after a test's last
// command.
class RealConnectWorker : public e2e::RealWorkerTest {
protected:
    RealConnectWorker() : RealWorkerTest("connect") {}
};

// The result and what arrived before it, one letter an object: S structure, E<n> stage end,
// G geometry, V visualization, M message.
struct Imported {
    zqk::Result result;
    std::string sequence;
    // Stays null when no structure arrived; if several arrive, the last one is kept.
    std::shared_ptr<zqk::ExcProductStructure> structure;
};

Imported importWith(RealConnectWorker& worker, const std::filesystem::path& file, zqk::FormatOptionsPtr record) {
    zqk::Command command = parent::importCommand(1, file.wstring(), false);
    // A null record leaves the options as importCommand built them, so the import runs without
    // format options.
    if (record) command.importOptions->setFormatOptions(record);
    auto collected = worker.runCollecting(command);
    Imported imported{collected.result, {}, {}};
    for (const auto& object : collected.objects) {
        // An object that matches none of these casts adds no letter, so the sequence says nothing
        // about it.
        if (auto structure = std::dynamic_pointer_cast<zqk::ExcProductStructure>(object)) {
            imported.structure = structure;
            imported.sequence += 'S';
        } else if (auto stage = std::dynamic_pointer_cast<zqk::ExcStageFinished>(object)) {
            imported.sequence += "E" + std::to_string(stage->stage());
        } else if (std::dynamic_pointer_cast<zqk::ExcBlockGeometry>(object)) {
            imported.sequence += 'G';
        } else if (std::dynamic_pointer_cast<zqk::ExcBlockVisualization>(object)) {
            imported.sequence += 'V';
        } else if (std::dynamic_pointer_cast<zqk::ExcMessage>(object)) {
            imported.sequence += 'M';
        }
    }
    return imported;
}

TEST_F(RealConnectWorker, InfoListsTheListedImportersInRegistrationOrderWithoutIgesAndStep) {
    const zqk::Result result = m_client->run(parent::infoCommand(1), kCommandWait);
    ASSERT_EQ(result.code, 1);
    const zqk::TransvoyInfo info = parent::readInfo(result);
    std::vector<std::wstring> names;
    for (const auto& format : info.importFormats) names.push_back(format->name());
    // The shared importer brings the three formats of Creo, NX and Solid Edge. The Parasolid
    // importer registers from a file of its own at its place among them.
    std::vector<std::wstring> expected{L"TESK",       L"VELKOR V4", L"VELKOR V5", L"Creo Elements/Pro", L"NX",
                                       L"Solid Edge", L"Inventor",  L"JT",        L"Parasolid",         L"Grivelt",
                                       L"STL",        L"VDA-FS",    L"XQRM"};
    // Comparing whole vectors makes an extra, missing or swapped name fail. Both lists have 13
    // entries only by chance: of 13 importers, one brings three formats (+2) and two are not
    // listed (-2).
    EXPECT_EQ(names, expected);

    // Every one is available, in registration order; IGES and STEP are only not listed.
    std::vector<std::string> importers{
        "TESK importer (Connect)",
        "VELKOR V4 importer (Connect)",
        "VELKOR V5 importer (Connect)",
        "Common importer for Creo Elements/Pro (Pro/ENGINEER), NX and Solid Edge formats",
        "IGES importer (Connect)",
        "Inventor importer (Connect)",
        "JT importer (Connect)",
        "Parasolid importer (Connect)",
        "Grivelt importer (Connect)",
        "STEP importer (Connect)",
        "STL importer (Connect)",
        "VDA-FS importer (Connect)",
        "XQRM importer (Connect)"};
    const std::vector<std::string> log = closeAndReadLog();
    // The position only moves forward, which is what checks the order. If the IGES line stood
    // before the line of the common importer, the search for the latter would pass it, and the
    // search for IGES would then run to the end of the log and fail.
    std::size_t at = 0;
    for (const std::string& importer : importers) {
        const std::string line = importer + " OK";
        while (at < log.size() && log[at].find(line) == std::string::npos) ++at;
        ASSERT_LT(at, log.size()) << line << " missing or out of order";
    }
}

TEST_F(RealConnectWorker, EachFormatSendsItsModeObjectsThenStagesTwoToFive) {
    using ostrel::model::LineKind;
    // Only the XQRM case passes a record of its own; the other three import with a null one.
    auto xqrm = std::make_shared<zqk::imp::OptionsXQRM>();
    xqrm->setImportGeometry(true);
    const struct {
        LineKind kind;
        std::size_t depth;
        zqk::FormatOptionsPtr record;
        const char* started;
        const char* expected;  // the sequence; "*" ends a prefix check
    } cases[] = {
        {LineKind::Tesk, 1, nullptr, "TESK importer started (Connect)", "SE1GVE2E3E4E5"},
        {LineKind::Stl, 1, nullptr, "STL importer started (Connect)", "SE1VE2E3E4E5"},
        {LineKind::VdaFs, 1, nullptr, "VDA-FS importer started (Connect)", "SE1GVE2E3E4E5"},
        {LineKind::Xqrm, 2, xqrm, "XQRM importer started (Connect)", "SE1G*"},
    };
    // Gives the generated sets the names c0 to c3, so the cases do not share a name in the one
    // test folder.
    std::size_t index = 0;
    for (const auto& c : cases) {
        ostrel::model::GeneratorOptions options;
        options.kind = c.kind;
        options.parts = 2;
        options.depth = c.depth;
        const auto file = ostrel::model::writeSet(ostrel::model::generateSet(options, "c" + std::to_string(index++)),
                                                  m_folder)
                              .front();
        SCOPED_TRACE(file.string());
        const Imported imported = importWith(*this, file, c.record);
        EXPECT_EQ(imported.result.code, 1) << mp::wideToAnsi(imported.result.message);
        const std::string expected = c.expected;
        if (expected.back() == '*') {
            // Drops the "*" and searches backwards from position 0, which can match only at the
            // start: "SE1G*" asks for a sequence that begins with "SE1G".
            EXPECT_EQ(imported.sequence.rfind(expected.substr(0, expected.size() - 1), 0), 0U) << imported.sequence;
            // Four stage ends of two characters make the last eight. What arrives between the
            // prefix and this tail is left open.
            EXPECT_EQ(imported.sequence.substr(imported.sequence.size() - 8), "E2E3E4E5");
        } else {
            EXPECT_EQ(imported.sequence, expected);
        }
    }
    // Read once after the loop, because the four imports share one worker. A count of one per
    // start line shows that no importer ran twice.
    const std::vector<std::string> log = closeAndReadLog();
    for (const auto& c : cases) EXPECT_EQ(e2e::linesWith(log, c.started), 1U) << c.started;
}

TEST_F(RealConnectWorker, AFileNotOfItsFormatEndsWithCodeThreeAndSendsNothing) {
    const auto file = m_folder / "not_a_model.kvb";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the worker opens the file.
    std::ofstream(file) << "hello\n";
    const Imported imported = importWith(*this, file, nullptr);
    EXPECT_EQ(imported.result.code, 3);
    EXPECT_FALSE(imported.result.message.empty());
    // Not even a message object arrives; the reason for the failure travels in the result alone.
    EXPECT_EQ(imported.sequence, "");
}

}  // namespace
