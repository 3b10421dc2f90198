// The real worker's newer-API importers seen by a parent: what INFO of interface 0 lists,
// and that an IMPORT finds the importers INFO leaves out.
#include <sys/types.h>
#include <unistd.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_support.h"
#include "parent/worker_client.h"

namespace {

constexpr std::chrono::milliseconds kCommandWait{30000};

class RealWorker : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = e2e::testFolder();
        parent::SessionOptions options = e2e::sessionOptions(m_folder, "quarn", "5");
        options.workerProgram = ZQK_OST;
        options.process.environment["ZQK_PARASOLID_MODE"] = std::nullopt;
        m_session = std::make_unique<parent::ParentSession>(options);
        m_session->start();
        ASSERT_TRUE(m_session->handshake());
        m_client = std::make_unique<parent::WorkerClient>(*m_session);
    }
    // Closes the worker and gives its log's lines.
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

TEST_F(RealWorker, InfoListsElevenImportersInRegistrationOrderWithoutIgesAndStep) {
    const zqk::Result result = m_client->run(parent::infoCommand(0), kCommandWait);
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
        "TESK importer",
        "VELKOR V4 importer",
        "VELKOR V5 importer",
        "Common importer for Creo Elements/Pro (Pro/ENGINEER), NX and Solid Edge formats",
        "IGES importer",
        "Inventor importer",
        "JT importer",
        "Parasolid importer",
        "Grivelt importer",
        "STEP importer",
        "STL importer",
        "VDA-FS importer",
        "XQRM importer"};
    const std::vector<std::string> log = closeAndReadLog();
    std::size_t at = 0;
    for (const std::string& importer : importers) {
        const std::string line = importer + " OK";
        while (at < log.size() && log[at].find(line) == std::string::npos) ++at;
        ASSERT_LT(at, log.size()) << line << " missing or out of order";
    }
}

TEST_F(RealWorker, AnImportFindsTheImportersInfoLeavesOut) {
    for (const wchar_t* file : {L"absent.igs", L"absent.stp"}) {
        const zqk::Result result = m_client->run(parent::importCommand(0, (m_folder / file).wstring(), false), kCommandWait);
        EXPECT_NE(result.message, L"Unsupported file type.") << mp::wideToAnsi(result.message);
    }
    const std::vector<std::string> log = closeAndReadLog();
    for (const char* started : {"IGES importer started", "STEP importer started"}) {
        std::size_t found = 0;
        for (const std::string& line : log) found += line.find(started) != std::string::npos;
        EXPECT_EQ(found, 1u) << started;
    }
}

}  // namespace
