#pragma once
// One real zqk_ost for exports on interface 0 in a given folder: its exports run on a given
// number of kernel threads (0: none, every task inline), the engine writes its journal beside
// the worker's log, and a script, when given, steers the engine's output objects and writers.
// The including target defines ZQK_OST and ZQK_FRAME_TEST_APP.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_support.h"
#include "ostrel/model/model_io.h"
#include "parent/worker_client.h"
#include "zqk_api/exc/control.h"

namespace e2e {

class QuarnExportWorker {
public:
    static constexpr std::chrono::milliseconds kCommandWait{120000};

    QuarnExportWorker(std::filesystem::path folder, int kernelThreads,
                      const std::optional<ostrel::model::Script>& script = std::nullopt)
        : m_folder(std::move(folder)), m_kernelThreads(kernelThreads) {
        std::filesystem::create_directories(m_folder);
        parent::SessionOptions options = sessionOptions(m_folder, "qvisu" + std::to_string(kernelThreads), "5");
        options.workerProgram = ZQK_OST;
        options.process.environment["ZQK_PARASOLID_MODE"] = std::nullopt;
        options.process.environment["OSTREL_JOURNAL"] = journalFile().string();
        options.process.environment["OSTREL_STANDIN_EXPORT_SCRIPT"] = std::nullopt;
        options.process.environment["MZ_VOY_THREADS_COUNT"] = kernelThreads > 0 ? std::optional<std::string>(
                                                                                      std::to_string(kernelThreads))
                                                                                : std::nullopt;
        if (script) {
            const std::filesystem::path file = m_folder / "engine.ostrel-script";
            ostrel::model::ScriptFile scriptFile;
            scriptFile.script = *script;
            std::ofstream(file, std::ios::binary) << ostrel::model::writeScriptFile(scriptFile);
            options.process.environment["OSTREL_STANDIN_EXPORT_SCRIPT"] = file.string();
        }
        m_session = std::make_unique<parent::ParentSession>(options);
        m_session->start();
        m_started = m_session->handshake();
        m_client = std::make_unique<parent::WorkerClient>(*m_session);
    }

    bool started() const { return m_started; }

    parent::ExportOutcome exportStream(const std::filesystem::path& target, const parent::ExportStream& stream,
                                       const zqk::FormatOptionsPtr& record = {}) {
        zqk::Command command = parent::exportCommand(0, target.wstring(), m_kernelThreads > 0);
        if (record) command.exportOptions->setFormatOptions(record);
        parent::ExportRunOptions options;
        options.timeout = kCommandWait;
        return m_client->runExport(command, stream, options);
    }

    zqk::Result ping() { return m_client->ping(); }

    // Ends the worker, so the engine has written its end line into the journal.
    void close() {
        m_session->close();
        m_session->waitForExit(kCommandWait);
    }

    std::filesystem::path journalFile() const { return m_folder / "journal.jsonl"; }
    std::string log() const { return readLog(m_folder); }

private:
    std::filesystem::path m_folder;
    int m_kernelThreads;
    std::unique_ptr<parent::ParentSession> m_session;
    std::unique_ptr<parent::WorkerClient> m_client;
    bool m_started = false;
};

// The texts of the messages among what the worker sent back.
inline std::vector<std::wstring> messagesOf(const parent::ExportOutcome& outcome) {
    std::vector<std::wstring> messages;
    for (const auto& object : outcome.received)
        if (auto message = std::dynamic_pointer_cast<zqk::ExcMessage>(object)) messages.push_back(message->message());
    return messages;
}

// The part data a written model file holds for a block (for an assembly, the one that carries
// the reference's own visualization); null: none.
inline const ostrel::model::Part* writtenPart(const ostrel::model::Model& model, std::uint64_t blockId) {
    for (const auto& part : model.parts)
        if (part.reference == static_cast<std::uint32_t>(blockId)) return &part;
    return nullptr;
}

}  // namespace e2e
