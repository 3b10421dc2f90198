#pragma once
// A test fixture over one importe2e::ImportWorker: the real zqk_ost in a fresh folder with
// the engine's journal beside the worker's log, on two kernel threads and without a Parasolid
// mode, started and past the handshake in SetUp, closed by the test when it reads the log.
// The including target defines ZQK_OST.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_support.h"
#include "import_e2e_support.h"
#include "parent/worker_client.h"
#include "zqk_api/exchange_object.h"

namespace e2e {

class RealWorkerTest : public ::testing::Test {
protected:
    static constexpr std::chrono::milliseconds kCommandWait{30000};

    // The label names the test's task; the worker's imports go to that interface number.
    explicit RealWorkerTest(std::string label, int interfaceNumber = 0)
        : m_label(std::move(label)), m_interface(interfaceNumber) {}

    void SetUp() override {
        m_folder = testFolder();
        m_worker = std::make_unique<importe2e::ImportWorker>(
            m_folder, m_interface,
            std::map<std::string, std::optional<std::string>>{{"ZQK_PARASOLID_MODE", std::nullopt},
                                                              {"MZ_VOY_THREADS_COUNT", std::string("2")}},
            m_label);
        ASSERT_TRUE(m_worker->ready());
        m_session = &m_worker->session();
        m_client = &m_worker->client();
    }
    void TearDown() override {
        if (m_worker) m_worker->closeAndReadLog();
    }

public:
    using Collected = importe2e::ImportWorker::Collected;
    Collected runCollecting(const zqk::Command& command) { return m_worker->runCollecting(command, kCommandWait); }

protected:
    // Closes the worker and gives its log's lines.
    std::vector<std::string> closeAndReadLog() {
        std::vector<std::string> lines;
        std::istringstream in(m_worker->closeAndReadLog());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::filesystem::path journalFile() const { return m_worker->journalFile(); }

    std::filesystem::path m_folder;
    std::unique_ptr<importe2e::ImportWorker> m_worker;
    parent::ParentSession* m_session = nullptr;
    parent::WorkerClient* m_client = nullptr;

private:
    std::string m_label;
    int m_interface;
};

inline std::size_t linesWith(const std::vector<std::string>& log, const std::string& part) {
    std::size_t count = 0;
    for (const std::string& line : log) count += line.find(part) != std::string::npos;
    return count;
}

}  // namespace e2e
