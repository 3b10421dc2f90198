#pragma once
// Pieces of the import tests through the real worker: generated models with their engine
// script, one worker per test with the engine's journal, and the journal's lines.
#include <rapidjson/document.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/encoding.h"
#include "core/frame/testing/test_folder.h"
#include "core/frame/testing/test_names.h"
#include "ostrel/model/generator.h"
#include "ostrel/model/model_io.h"
#include "parent/import_run.h"
#include "parent/worker_client.h"

namespace importe2e {

using ostrel::model::LineKind;
using ostrel::model::Model;

constexpr std::chrono::milliseconds kImportTime{60000};

inline int poolThreads() {
    const int spare = static_cast<int>(std::thread::hardware_concurrency()) - 1;
    return std::max(1, std::min(3, spare));
}

// Writes a generated set into the folder after `edit` has shaped its main model; the main
// file's path.
inline std::filesystem::path writeModel(const std::filesystem::path& folder, ostrel::model::GeneratorOptions options,
                                        const std::function<void(Model&)>& edit = {}) {
    auto set = ostrel::model::generateSet(options);
    if (edit) edit(set.front().model);
    return ostrel::model::writeSet(set, folder).front();
}

inline ostrel::model::Script& scriptOf(Model& model) {
    if (!model.script) model.script.emplace();
    return *model.script;
}

// The references the engine walks, in its order: first reached from the roots, depth first.
inline std::vector<const ostrel::model::Reference*> uniqueReferences(const Model& model) {
    std::map<std::uint32_t, const ostrel::model::Reference*> byId;
    for (const auto& reference : model.structure.references) byId[reference.id] = &reference;
    std::vector<const ostrel::model::Reference*> order;
    std::set<std::uint32_t> seen;
    std::function<void(const std::vector<ostrel::model::Instance>&)> walk = [&](const auto& instances) {
        for (const auto& instance : instances) {
            auto found = byId.find(instance.target);
            if (found == byId.end() || !seen.insert(instance.target).second) continue;
            order.push_back(found->second);
            walk(found->second->instances);
        }
    };
    walk(model.structure.roots);
    return order;
}

inline std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The engine's journal: one JSON object a line.
class Journal {
public:
    explicit Journal(const std::filesystem::path& file) {
        std::istringstream in(mp::testing::readFile(file));
        for (std::string line; std::getline(in, line);) {
            auto document = std::make_unique<rapidjson::Document>();
            document->Parse(line.c_str());
            if (!document->HasParseError() && document->IsObject()) m_lines.push_back(std::move(document));
        }
    }
    static std::string text(const rapidjson::Value& line, const char* member) {
        auto found = line.FindMember(member);
        return found != line.MemberEnd() && found->value.IsString() ? found->value.GetString() : std::string();
    }
    std::vector<const rapidjson::Value*> lines(const std::string& kind, const std::string& callPrefix = "") const {
        std::vector<const rapidjson::Value*> found;
        for (const auto& line : m_lines) {
            if (text(*line, "kind") != kind) continue;
            if (!callPrefix.empty() && text(*line, "call").rfind(callPrefix, 0) != 0) continue;
            found.push_back(line.get());
        }
        return found;
    }
    // Part imports per reference id.
    std::map<std::uint32_t, int> partImports() const {
        std::map<std::uint32_t, int> imports;
        for (const auto* line : lines("call", "QOBOstTeskPartImporter::")) {
            auto reference = line->FindMember("reference");
            if (reference != line->MemberEnd() && reference->value.IsUint()) ++imports[reference->value.GetUint()];
        }
        return imports;
    }
    // Every "end" line tells that nothing of the engine is still alive.
    void expectNothingLive() const {
        const auto ends = lines("end");
        ASSERT_FALSE(ends.empty()) << "the engine wrote no end line";
        for (const auto* end : ends) {
            const auto& live = (*end)["live"];
            for (auto member = live.MemberBegin(); member != live.MemberEnd(); ++member)
                EXPECT_EQ(member->value.GetInt(), 0) << "live " << member->name.GetString();
        }
    }

private:
    std::vector<std::unique_ptr<rapidjson::Document>> m_lines;
};

// One real worker for one test, its log and the engine's journal in the test's folder, past
// the handshake once made; its imports go to the importers of one interface number,
// `environment` adds to or removes from the worker's settings, and `label` names its task.
class ImportWorker {
public:
    explicit ImportWorker(const std::filesystem::path& folder, int interfaceNumber = 0,
                          const std::map<std::string, std::optional<std::string>>& environment = {},
                          const std::string& label = "imp")
        : m_folder(folder), m_interface(interfaceNumber) {
        parent::SessionOptions options;
        options.workerProgram = ZQK_OST;
        options.taskId = mp::testing::uniqueName(mp::utf8ToWide(label));
        options.handshakeSuffix = "8796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a6978";
        options.process.workingDirectory = folder.string();
        options.process.outputFile = (folder / "output.txt").string();
        options.process.environment["MZ_VOY_LOG_LEVEL"] = std::string("5");
        options.process.environment["MZ_VOY_THREADS_COUNT"] = std::to_string(poolThreads());
        options.process.environment["OSTREL_JOURNAL"] = journalFile().string();
        for (const auto& [name, value] : environment) options.process.environment[name] = value;
        m_session = std::make_unique<parent::ParentSession>(options);
        m_session->start();
        m_ready = m_session->handshake();
        EXPECT_TRUE(m_ready);
        m_client = std::make_unique<parent::WorkerClient>(*m_session);
    }
    ~ImportWorker() {
        if (!m_closed) close();
    }

    // Past the handshake.
    bool ready() const { return m_ready; }
    parent::ParentSession& session() { return *m_session; }
    parent::WorkerClient& client() { return *m_client; }

    // Runs one IMPORT; `interruptWhen` sees every arrival and sets the interruption flag at
    // the first it answers true for.
    parent::ImportOutcome import(zqk::ImportOptionsPtr options, bool threads,
                                 std::function<bool(const parent::Arrival&)> interruptWhen = {},
                                 std::chrono::milliseconds timeout = kImportTime) {
        parent::ImportRunOptions run;
        run.timeout = timeout;
        std::atomic<bool> interrupt{false};
        run.interruptionWanted = &interrupt;
        run.onArrival = [&](const parent::Arrival& arrival) {
            if (interruptWhen && interruptWhen(arrival)) interrupt.store(true);
        };
        return parent::runImport(*m_session, parent::importCommand(m_interface, std::move(options), threads), run);
    }
    parent::ImportOutcome import(const std::filesystem::path& file, bool threads,
                                 std::function<bool(const parent::Arrival&)> interruptWhen = {}) {
        return import(optionsFor(file), threads, std::move(interruptWhen));
    }
    static zqk::ImportOptionsPtr optionsFor(const std::filesystem::path& file) {
        auto options = std::make_shared<zqk::ImportOptions>();
        options->setPath(mp::utf8ToWide(file.string()));
        return options;
    }

    // Runs any command; its result and the objects that came before it (and right after),
    // in order. Geometry buffers are taken over and removed with the objects.
    struct Collected {
        zqk::Result result;
        std::vector<std::shared_ptr<zqk::IExchangeObject>> objects;
    };
    Collected runCollecting(const zqk::Command& command, std::chrono::milliseconds timeout) {
        m_session->startDraining();
        Collected collected{m_client->run(command, timeout), {}};
        while (auto object = m_session->nextObject(std::chrono::milliseconds(300)))
            collected.objects.push_back(std::move(object));
        return collected;
    }

    // The log so far.
    std::string log() const { return mp::testing::readFile(m_folder / "zqk_ost.log"); }
    // Closes the worker (once) and gives its log, however the worker ended.
    std::string closeAndReadLog() {
        if (!m_closed) {
            m_closed = true;
            m_session->close();
            m_exit = m_session->waitForExit(kImportTime);
        }
        return log();
    }
    // Closes the worker (it must end cleanly) and gives its log.
    std::string close() {
        std::string text = closeAndReadLog();
        EXPECT_TRUE(m_exit && m_exit->exited && m_exit->code == 0)
            << "the worker did not end cleanly: " << parent::describeExit(m_exit);
        return text;
    }
    std::filesystem::path journalFile() const { return m_folder / "journal.jsonl"; }
    Journal journal() const { return Journal(journalFile()); }

private:
    std::filesystem::path m_folder;
    int m_interface;
    std::unique_ptr<parent::ParentSession> m_session;
    std::unique_ptr<parent::WorkerClient> m_client;
    bool m_ready = false;
    bool m_closed = false;
    std::optional<parent::ExitStatus> m_exit;
};

// Positions of the arrivals of a class (and, for stage ends, of a stage).
inline std::vector<std::size_t> positions(const parent::ImportOutcome& outcome, const std::wstring& className,
                                          std::optional<int> stage = std::nullopt) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < outcome.arrivals.size(); ++i) {
        const auto& arrival = outcome.arrivals[i];
        if (arrival.className == className && (!stage || arrival.stage == *stage)) found.push_back(i);
    }
    return found;
}

inline std::vector<std::int32_t> stageEnds(const parent::ImportOutcome& outcome) {
    return parent::summarize(outcome.arrivals).stageEnds;
}

}  // namespace importe2e
