// The real worker's older-API importers (interface 1) seen by a parent: what INFO lists, and
// what an IMPORT of each format sends before its result.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_support.h"
#include "ostrel/model/generator.h"
#include "parent/worker_client.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/exc/product_structure.h"
#include "zqk_api/exc/visualization.h"
#include "zqk_api/options/import_records.h"

namespace {

constexpr std::chrono::milliseconds kCommandWait{30000};

class RealConnectWorker : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = e2e::testFolder();
        parent::SessionOptions options = e2e::sessionOptions(m_folder, "connect", "5");
        options.workerProgram = ZQK_OST;
        m_session = std::make_unique<parent::ParentSession>(options);
        m_session->start();
        ASSERT_TRUE(m_session->handshake());
        m_client = std::make_unique<parent::WorkerClient>(*m_session);
    }
    std::vector<std::string> closeAndReadLog() {
        m_session->close();
        m_session->waitForExit(kCommandWait);
        std::vector<std::string> lines;
        std::istringstream in(e2e::readLog(m_folder));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::filesystem::path m_folder;
    std::unique_ptr<parent::ParentSession> m_session;
    std::unique_ptr<parent::WorkerClient> m_client;
};

// The result and what arrived before it, one letter an object: S structure, E<n> stage end,
// G geometry, V visualization, M message.
struct Imported {
    zqk::Result result;
    std::string sequence;
    std::shared_ptr<zqk::ExcProductStructure> structure;
};

Imported importWith(parent::ParentSession& session, const std::filesystem::path& file, zqk::FormatOptionsPtr record) {
    zqk::Command command = parent::importCommand(1, file.wstring(), false);
    if (record) command.importOptions->setFormatOptions(record);
    session.startDraining();
    Imported imported{parent::WorkerClient(session).run(command, kCommandWait), {}, {}};
    while (auto object = session.nextObject(std::chrono::milliseconds(300))) {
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

TEST_F(RealConnectWorker, InfoListsTheImportersInRegistrationOrder) {
    const zqk::Result result = m_client->run(parent::infoCommand(1), kCommandWait);
    ASSERT_EQ(result.code, 1);
    const zqk::TransvoyInfo info = parent::readInfo(result);
    std::vector<std::wstring> names;
    for (const auto& format : info.importFormats) names.push_back(format->name());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"TESK", L"Parasolid", L"STL", L"VDA-FS", L"XQRM"}));
}

TEST_F(RealConnectWorker, EachFormatSendsItsModeObjectsThenStagesTwoToFive) {
    using ostrel::model::LineKind;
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
        const Imported imported = importWith(*m_session, file, c.record);
        EXPECT_EQ(imported.result.code, 1) << mp::wideToAnsi(imported.result.message);
        const std::string expected = c.expected;
        if (expected.back() == '*') {
            EXPECT_EQ(imported.sequence.rfind(expected.substr(0, expected.size() - 1), 0), 0U) << imported.sequence;
            EXPECT_EQ(imported.sequence.substr(imported.sequence.size() - 8), "E2E3E4E5");
        } else {
            EXPECT_EQ(imported.sequence, expected);
        }
    }
    const std::vector<std::string> log = closeAndReadLog();
    for (const auto& c : cases) {
        std::size_t found = 0;
        for (const std::string& line : log) found += line.find(c.started) != std::string::npos;
        EXPECT_EQ(found, 1U) << c.started;
    }
}

TEST_F(RealConnectWorker, AFileNotOfItsFormatEndsWithCodeThreeAndSendsNothing) {
    const auto file = m_folder / "not_a_model.kvb";
    std::ofstream(file) << "hello\n";
    const Imported imported = importWith(*m_session, file, nullptr);
    EXPECT_EQ(imported.result.code, 3);
    EXPECT_FALSE(imported.result.message.empty());
    EXPECT_EQ(imported.sequence, "");
}

}  // namespace
