#pragma once
// The framework's error log. Stand-in: every line passed to VLKSysLogAbend is kept in a
// process-wide sink, in order, so tests can read what was logged; nothing is printed.
#include <cstddef>
#include <string>
#include <vector>

// Logs an error line of a module that goes on running afterwards. A null message logs "".
void VLKSysLogAbend(const char* message);

// Test access to the sink behind VLKSysLogAbend (thread-safe).
class VLKSysLogSink {
public:
    static std::vector<std::string> Lines();
    static std::size_t Count();
    static void Clear();
};
