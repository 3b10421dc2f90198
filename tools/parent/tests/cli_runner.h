#pragma once
// zqk-parent run as a person runs it from a terminal: in a process group of its own (the
// terminal's foreground group), its output in a file of the test's folder.
#include <signal.h>

#include <chrono>
#include <system_error>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/frame/testing/test_folder.h"
#include "parent/worker_process.h"

namespace clitest {

// The running test's fresh folder, removed when the test passed (kept for a look when not).
class TestFolder {
public:
    explicit TestFolder(const std::string& prefix) : m_path(mp::testing::testFolder(prefix)) {}
    ~TestFolder() {
        std::error_code ignored;
        if (!::testing::Test::HasFailure()) std::filesystem::remove_all(m_path, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    operator const std::filesystem::path&() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

class CliProcess {
public:
    CliProcess(const std::filesystem::path& folder, std::vector<std::string> arguments) : m_output(folder / "cli.txt") {
        parent::ProcessOptions options;
        options.program = ZQK_PARENT_CLI;
        options.arguments = std::move(arguments);
        options.workingDirectory = folder.string();
        options.outputFile = m_output.string();
        options.ownProcessGroup = true;
        m_process.emplace(parent::WorkerProcess::start(options));
    }

    std::string output() const { return mp::testing::readFile(m_output); }

    bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (output().find(text) != std::string::npos) return true;
            if (m_process->poll()) return output().find(text) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Ctrl-C at the terminal: SIGINT to the whole foreground group.
    void pressCtrlC() { ::kill(-m_process->pid(), SIGINT); }

    std::optional<parent::ExitStatus> finish(std::chrono::milliseconds timeout) { return m_process->waitFor(timeout); }

private:
    std::filesystem::path m_output;
    std::optional<parent::WorkerProcess> m_process;
};

inline bool exitedWith(const std::optional<parent::ExitStatus>& status, int code) {
    return status && status->exited && status->code == code;
}

}  // namespace clitest
