/*
 * Starts a worker program as a child process, watches it and ends it. The start function forks and
 * executes; poll is the one place that collects and stores the exit status, and waitFor repeats it
 * until a deadline. Once a status is stored the pid is no longer signalled or waited for, because
 * the system may give it to another process. Each object owns its child, so destroying it kills a
 * child that has not been collected.
 */
#include "parent/worker_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace parent {
namespace {

// A raw status that is neither an exit nor a signal death leaves the defaults of ExitStatus.
ExitStatus decode(int raw) {
    ExitStatus status;
    if (WIFEXITED(raw)) {
        status.exited = true;
        status.code = WEXITSTATUS(raw);
    } else if (WIFSIGNALED(raw)) {
        status.signal = WTERMSIG(raw);
    }
    return status;
}

}  // namespace

std::string describeExit(const std::optional<ExitStatus>& status) {
    if (!status) return "did not end";
    if (status->exited) return "exited with code " + std::to_string(status->code);
    return "ended by signal " + std::to_string(status->signal) + " (" + ::strsignal(status->signal) + ")";
}

WorkerProcess WorkerProcess::start(const ProcessOptions& options) {
    // Everything the child needs is built before fork: between fork and exec it may only
    // make async-signal-safe calls.
    std::vector<std::string> args;
    args.push_back(options.program);
    args.insert(args.end(), options.arguments.begin(), options.arguments.end());
    // These pointers refer to the strings in args, which must stay alive and unchanged until exec.
    // The list needs a null at its end.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::map<std::string, std::string> env;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const std::string entry(*e);
        const auto eq = entry.find('=');
        // Splits at the first equals sign only, so A=b=c gives name A and value b=c. Entries
        // without one are dropped.
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    // Overrides come after the inherited values so that they win. An entry without a value removes
    // the variable, while an empty string sets it to empty.
    for (const auto& [name, value] : options.environment) {
        if (value) {
            env[name] = *value;
        } else {
            env.erase(name);
        }
    }
    std::vector<std::string> envEntries;
    for (const auto& [name, value] : env) envEntries.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& e : envEntries) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string output = options.outputFile.empty() ? std::string("/dev/null") : options.outputFile;
    const bool ownProcessGroup = options.ownProcessGroup;
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error(std::string("fork failed: ") + std::strerror(errno));
    if (pid == 0) {
        if (ownProcessGroup) ::setpgid(0, 0);
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0) {
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
            // If the file was opened as descriptor 1 or 2 itself, closing it would undo the
            // redirection.
            if (fd > STDERR_FILENO) ::close(fd);
        }
        const int nullIn = ::open("/dev/null", O_RDONLY);
        if (nullIn >= 0) ::dup2(nullIn, STDIN_FILENO);
        // Workers that abort on purpose leave no core files behind.
        struct rlimit noCore {
            0, 0
        };
        ::setrlimit(RLIMIT_CORE, &noCore);
        // The child leaves through _exit so that it does not run the parent's exit handlers or
        // flush copied buffers. The parent sees a failed directory change as exit code 126 and a
        // failed exec as 127.
        if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return WorkerProcess(pid);
}

// The pid should be a child of this process, since waitpid collects only children. The object then
// owns it and kills it on destruction.
WorkerProcess WorkerProcess::adopt(pid_t pid) { return WorkerProcess(pid); }

WorkerProcess::WorkerProcess(WorkerProcess&& other) noexcept : m_pid(other.m_pid), m_status(other.m_status) {
    // Without this both objects would own the pid, and destroying the source would kill the child.
    other.m_pid = -1;
}

WorkerProcess& WorkerProcess::operator=(WorkerProcess&& other) noexcept {
    if (this != &other) {
        this->~WorkerProcess();
        m_pid = other.m_pid;
        m_status = other.m_status;
        other.m_pid = -1;
    }
    return *this;
}

WorkerProcess::~WorkerProcess() {
    if (m_pid <= 0 || m_status) return;
    ::kill(m_pid, SIGKILL);
    int raw = 0;
    // A signal can interrupt the wait, so it is retried; otherwise the killed child could remain
    // as a zombie.
    while (::waitpid(m_pid, &raw, 0) < 0 && errno == EINTR) {
    }
}

std::optional<ExitStatus> WorkerProcess::poll() {
    if (m_status || m_pid <= 0) return m_status;
    int raw = 0;
    const pid_t got = ::waitpid(m_pid, &raw, WNOHANG);
    // With WNOHANG, waitpid returns 0 while the child runs, so the status stays empty until the
    // pid itself is returned.
    if (got == m_pid) m_status = decode(raw);
    return m_status;
}

std::optional<ExitStatus> WorkerProcess::waitFor(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Polling comes before the deadline check, so even a zero timeout notices a child that has
    // already ended.
    while (!poll()) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return m_status;
}

void WorkerProcess::kill(int signal) {
    if (m_pid > 0 && !m_status) ::kill(m_pid, signal);
}

}  // namespace parent
