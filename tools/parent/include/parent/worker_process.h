#pragma once
// A child process started by the parent, with its own environment and working folder.
#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace parent {

struct ExitStatus {
    bool exited = false;  // ended through exit; `code` holds the status byte
    int code = 0;
    int signal = 0;  // the signal that ended it, when it did not exit
};

// "exited with code N", "ended by signal N (name)", or "did not end" for none.
std::string describeExit(const std::optional<ExitStatus>& status);

struct ProcessOptions {
    std::string program;
    std::vector<std::string> arguments;  // without the program name
    // Variables set (or, with an empty optional, removed) on top of this process's environment.
    std::map<std::string, std::optional<std::string>> environment;
    std::string workingDirectory;  // empty: this process's
    std::string outputFile;        // stdout and stderr go here; empty: /dev/null
    // The child leads a process group of its own, so the terminal's Ctrl-C reaches only this
    // process, which passes it on as the task's interruption flag.
    bool ownProcessGroup = false;
};

class WorkerProcess {
public:
    // Starts the program; raises std::runtime_error when it cannot be started.
    static WorkerProcess start(const ProcessOptions& options);
    // Takes over a process this one will reap (a child or an orphan it is subreaper of).
    static WorkerProcess adopt(pid_t pid);

    WorkerProcess(WorkerProcess&& other) noexcept;
    WorkerProcess& operator=(WorkerProcess&& other) noexcept;
    ~WorkerProcess();  // kills and reaps a process still running

    pid_t pid() const { return m_pid; }
    // The exit status once the process has ended within the time; nothing otherwise.
    std::optional<ExitStatus> waitFor(std::chrono::milliseconds timeout);
    // Checks without waiting.
    std::optional<ExitStatus> poll();
    void kill(int signal);

private:
    explicit WorkerProcess(pid_t pid) : m_pid(pid) {}
    pid_t m_pid = -1;
    std::optional<ExitStatus> m_status;
};

}  // namespace parent
