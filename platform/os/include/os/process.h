#pragma once
// Process facts the worker needs about itself and its parent, read from /proc.
#include <cstdint>
#include <optional>
#include <string>

namespace os {

using ProcessId = std::uint32_t;

// What /proc tells about one process.
struct ProcessStatus {
    char state = '?';              // the state letter of /proc/PID/stat ('R', 'S', 'Z', ...)
    std::uint64_t startTicks = 0;  // start time after boot, in clock ticks
};

// Reads /proc/PID/stat; empty when the process does not exist or the file cannot be read.
std::optional<ProcessStatus> processStatus(ProcessId pid);

// Parses the text of a /proc/PID/stat file; empty when it is not well formed.
// The command name may hold blanks and parentheses, so the fields are found after the last ')'.
std::optional<ProcessStatus> parseProcessStat(const std::string& statText);

// True when the process exists and has not ended (a zombie or dead entry counts as ended).
bool isRunning(const ProcessStatus& status);

ProcessId currentProcessId();

// Test hook: the folder that stands for /proc (empty restores /proc).
void setProcRootForTesting(const std::string& root);

}  // namespace os
