#pragma once
// The worker's command line: "-p=<pid>" / "--pid=<pid>" (the parent's process id, 32 bits)
// and "-t=<id>" / "--task=<id>" (the task id), with help and version. Parsing never ends the
// process; it says what the process should do.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace mp {

struct CommandLineArguments {
    std::uint32_t parentPid = 0;
    std::wstring taskId;
};

// The command line asked for help or version (status 0), or could not be read (status 1).
struct CommandLineExit {
    int status = 0;
    // What the process writes before it ends: usage or version to standard output (status 0),
    // the parse error and a brief usage to standard error (status 1).
    std::string output;
    // The log line of an argument error, "error: <what> for arg <argument>"; empty for status 0.
    std::string logLine;
};

struct ProgramDescription {
    std::wstring name;
    std::wstring description;
    std::wstring version;
};

// args[0] is the program's name. The outcome depends on args alone, however often it runs.
std::variant<CommandLineArguments, CommandLineExit> parseCommandLine(const std::vector<std::string>& args,
                                                                     const ProgramDescription& program);

// A task id becomes part of object names: not empty, and no path separator, ".." or NUL.
bool isSafeTaskId(const std::wstring& taskId);

}  // namespace mp
