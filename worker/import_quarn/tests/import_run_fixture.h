#pragma once
// One import through the base's run in this process: the engine module (kernel worker threads
// on or off), an application whose out queue takes everything a run sends, generated models
// with their scripts, the engine's journal and what the parent received.
#include "core/frame/testing/test_folder.h"
#include "core/spine/engine_module.h"
#include "core/spine/testing/in_process_parent.h"
#include "engine_journal.h"
#include "import_quarn/testing/test_importer.h"
#include "mz_voy/testing/log_capture.h"
#include "ostrel/model/generator.h"
#include "ostrel/test_hooks.h"
#include "received_objects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

namespace zqk::ostrel::quarn {

using testing::FormatChoice;
using testing::TestImporter;

// Whether the kernel's worker threads run the conversions.
enum class Threads { Off, On };

inline std::string threadsName(const ::testing::TestParamInfo<Threads>& info) {
    return info.param == Threads::On ? "kernelThreads" : "inline";
}

// A model of `parts` parts placed straight under the root: the unique references are the parts.
inline ::ostrel::model::GeneratorOptions flatParts(std::size_t parts) {
    ::ostrel::model::GeneratorOptions options;
    options.parts = parts;
    options.depth = 2;
    options.sharedUses = 0;
    options.meshFaces = 0;
    return options;
}

class ImportRun {
public:
    explicit ImportRun(Threads threads) : m_folder(mp::testing::testFolder("import_run")), m_journal(m_folder) {
        ::ostrel::testing::reset();
        if (threads == Threads::On) ::setenv(kThreadsCountVariable, "4", 1);
        m_module = std::make_unique<QobOstQuarn>(threads == Threads::On);
    }
    ~ImportRun() {
        m_abandonStop.store(true);
        joinStopper();
        m_module.reset();
        ::unsetenv(kThreadsCountVariable);
        ::ostrel::testing::reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    ImportRun(const ImportRun&) = delete;
    ImportRun& operator=(const ImportRun&) = delete;

    bool kernelThreads() const { return m_module->usesThreads(); }

    // Writes the generated set, changed by `edit` first; answers the main file.
    std::filesystem::path write(const ::ostrel::model::GeneratorOptions& options,
                                const std::function<void(::ostrel::model::Model&)>& edit = {}) {
        auto set = ::ostrel::model::generateSet(options);
        if (edit) edit(set.front().model);
        return ::ostrel::model::writeSet(set, m_folder).front();
    }
    // A flat model whose root instances place exactly the part references, in their order.
    std::filesystem::path writeFlat(std::size_t parts, const std::function<void(::ostrel::model::Model&)>& edit = {}) {
        return writeFlat(flatParts(parts), edit);
    }
    // The same with other densities (bodies, misc data, ...) than flatParts gives.
    std::filesystem::path writeFlat(const ::ostrel::model::GeneratorOptions& options,
                                    const std::function<void(::ostrel::model::Model&)>& edit = {}) {
        return write(options, [&](::ostrel::model::Model& model) {
            auto& structure = model.structure;
            structure.roots.clear();
            for (const auto& part : model.parts) {
                ::ostrel::model::Instance instance;
                instance.target = part.reference;
                structure.roots.push_back(instance);
            }
            if (edit) edit(model);
        });
    }

    // Runs one import of the file with a fresh test importer; answers what left run, if anything.
    std::exception_ptr import(const std::filesystem::path& file, const FormatChoice& choice,
                              ImportOptions options = {}) {
        options.setPath(file.wstring());
        std::exception_ptr failure;
        {
            TestImporter importer(choice);
            try {
                importer.run(options);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        m_received = classify(task.parent.drain());
        return failure;
    }

    // The failure's text; empty when nothing failed.
    static std::string failureText(const std::exception_ptr& failure) {
        if (!failure) return {};
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            return error.what();
        } catch (...) {
            return "<not a standard exception>";
        }
    }

    // An import that the parent interrupts once the engine call was entered `calls` times.
    std::exception_ptr importStoppedAt(const std::string& call, std::size_t calls, const std::filesystem::path& file,
                                       const FormatChoice& choice) {
        stopWhenCalled(call, calls);
        std::exception_ptr failure = import(file, choice);
        joinStopper();
        return failure;
    }

    // Sets the stop flag from another thread once the engine call was entered `calls` times.
    void stopWhenCalled(const std::string& call, std::size_t calls = 1) {
        m_stopper = std::thread([this, call, calls] {
            while (::ostrel::testing::callCount(call) < calls)
                if (m_abandonStop.load()) return;
            task.application.requestStop();
        });
    }
    void joinStopper() {
        if (m_stopper.joinable()) m_stopper.join();
    }

    const Received& received() const { return m_received; }
    const EngineJournal& journal() const { return m_journal; }
    // Ends the engine module, so that the journal's end line tells what still lives.
    void stopEngine() { m_module.reset(); }

    mz_voy::testing::LogCapture log;
    // Room for every record of a run, so that no send waits for a reader.
    zqk::testing::InProcessTask task{mp::testing::InProcessApplication({}, {1 << 16, 64 * 1024})};

private:
    std::filesystem::path m_folder;
    EngineJournal m_journal;
    std::unique_ptr<QobOstQuarn> m_module;
    Received m_received;
    std::atomic<bool> m_abandonStop{false};
    std::thread m_stopper;
};

}  // namespace zqk::ostrel::quarn
