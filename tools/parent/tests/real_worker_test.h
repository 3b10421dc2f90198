#pragma once
// One real zqk_ost per test, in a fresh folder with the engine's journal beside the worker's
// log: started and past the handshake in SetUp, closed by the test when it reads the log.
// The including target defines ZQK_OST.
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_support.h"
#include "parent/worker_client.h"
#include "zqk_api/exchange_object.h"

namespace e2e {

class RealWorkerTest : public ::testing::Test {
protected:
    static constexpr std::chrono::milliseconds kCommandWait{30000};

    // The label goes into the task's name.
    explicit RealWorkerTest(std::string label) : m_label(std::move(label)) {}

    void SetUp() override {
        m_folder = testFolder();
        parent::SessionOptions options = sessionOptions(m_folder, m_label, "5");
        options.workerProgram = ZQK_OST;
        options.process.environment["ZQK_PARASOLID_MODE"] = std::nullopt;
        options.process.environment["OSTREL_JOURNAL"] = journalFile().string();
        options.process.environment["MZ_VOY_THREADS_COUNT"] = std::string("2");
        m_session = std::make_unique<parent::ParentSession>(options);
        m_session->start();
        ASSERT_TRUE(m_session->handshake());
        m_client = std::make_unique<parent::WorkerClient>(*m_session);
    }

public:
    // Runs the command; its result and the objects that came before it (and right after),
    // in order. Geometry buffers are taken over and removed with the objects.
    struct Collected {
        zqk::Result result;
        std::vector<std::shared_ptr<zqk::IExchangeObject>> objects;
    };
    Collected runCollecting(const zqk::Command& command) {
        m_session->startDraining();
        Collected collected{m_client->run(command, kCommandWait), {}};
        while (auto object = m_session->nextObject(std::chrono::milliseconds(300)))
            collected.objects.push_back(std::move(object));
        return collected;
    }

protected:
    // Closes the worker and gives its log's lines.
    std::vector<std::string> closeAndReadLog() {
        m_session->close();
        m_session->waitForExit(kCommandWait);
        std::vector<std::string> lines;
        std::istringstream in(readLog(m_folder));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::filesystem::path journalFile() const { return m_folder / "journal.jsonl"; }

    std::filesystem::path m_folder;
    std::unique_ptr<parent::ParentSession> m_session;
    std::unique_ptr<parent::WorkerClient> m_client;

private:
    std::string m_label;
};

inline std::size_t linesWith(const std::vector<std::string>& log, const std::string& part) {
    std::size_t count = 0;
    for (const std::string& line : log) count += line.find(part) != std::string::npos;
    return count;
}

}  // namespace e2e
