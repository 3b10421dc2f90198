/*
 * Reads the state letter and start time of a process out of its stat file, under a root folder
 * that tests can replace. processStatus builds the path and loads the whole text, parseProcessStat
 * picks the two fields out of it, and isRunning judges the state letter alone. The root folder is
 * the one piece of shared state and is reached under its mutex.
 */
#include "os/process.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

namespace os {
namespace {

std::mutex g_rootMutex;
std::string g_procRoot = "/proc";

// Returns a copy, so the caller builds its path without the lock while another thread may set a
// new root.
std::string procRoot() {
    std::lock_guard<std::mutex> lock(g_rootMutex);
    return g_procRoot;
}

}  // namespace

void setProcRootForTesting(const std::string& root) {
    std::lock_guard<std::mutex> lock(g_rootMutex);
    g_procRoot = root.empty() ? std::string("/proc") : root;
}

std::optional<ProcessStatus> parseProcessStat(const std::string& statText) {
    // "pid (comm) state ppid ... starttime(22nd field) ..."; comm may hold anything.
    const auto close = statText.rfind(')');
    if (close == std::string::npos || statText.find('(') == std::string::npos || statText.find('(') > close)
        return std::nullopt;
    std::istringstream rest(statText.substr(close + 1));
    std::string field;
    ProcessStatus status;
    // Fields after comm start with the 3rd (state); the start time is the 22nd.
    for (int index = 3; index <= 22; ++index) {
        if (!(rest >> field)) return std::nullopt;
        if (index == 3) {
            if (field.size() != 1) return std::nullopt;
            status.state = field[0];
        } else if (index == 22) {
            const char* first = field.data();
            const char* last = first + field.size();
            auto [end, ec] = std::from_chars(first, last, status.startTicks);
            // The whole field must be a number that fits 64 bits: "12a" stops at the 'a' and is
            // refused.
            if (ec != std::errc() || end != last) return std::nullopt;
        }
    }
    return status;
}

std::optional<ProcessStatus> processStatus(ProcessId pid) {
    if (pid == 0) return std::nullopt;
    std::ifstream in(procRoot() + "/" + std::to_string(pid) + "/stat", std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseProcessStat(text);
}

bool isRunning(const ProcessStatus& status) {
    return status.state != 'Z' && status.state != 'X' && status.state != 'x';
}

ProcessId currentProcessId() { return static_cast<ProcessId>(::getpid()); }

}  // namespace os
