// The worker's command line as its parent (or anyone starting it) gives it: the input is the
// argument vector, arguments separated by NUL bytes, the program's name first. Every vector
// parses into a 32-bit pid and a safe task id, or into an exit with its texts; the same
// vector always gives the same outcome.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "core/frame/command_line.h"

namespace {

std::vector<std::string> argumentsOf(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    if (size == 0) return args;
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    args.push_back(current);
    return args;
}

bool sameOutcome(const std::variant<mp::CommandLineArguments, mp::CommandLineExit>& a,
                 const std::variant<mp::CommandLineArguments, mp::CommandLineExit>& b) {
    if (a.index() != b.index()) return false;
    if (const auto* parsed = std::get_if<mp::CommandLineArguments>(&a)) {
        const auto& other = std::get<mp::CommandLineArguments>(b);
        return parsed->parentPid == other.parentPid && parsed->taskId == other.taskId;
    }
    const auto& end = std::get<mp::CommandLineExit>(a);
    const auto& other = std::get<mp::CommandLineExit>(b);
    return end.status == other.status && end.output == other.output && end.logLine == other.logLine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const mp::ProgramDescription program{L"Worker", L"Worker under fuzzing", L"1.0"};
    const std::vector<std::string> args = argumentsOf(data, size);
    const auto outcome = mp::parseCommandLine(args, program);
    if (const auto* parsed = std::get_if<mp::CommandLineArguments>(&outcome)) {
        if (!mp::isSafeTaskId(parsed->taskId)) std::abort();
    } else {
        const auto& end = std::get<mp::CommandLineExit>(outcome);
        if (end.status != 0 && end.status != 1) std::abort();
        if (end.output.empty()) std::abort();
        // Help and version end quietly; an argument error always leaves its log line.
        if ((end.status == 1) == end.logLine.empty()) std::abort();
        if (end.status == 1 && end.output.rfind("PARSE ERROR: ", 0) != 0) std::abort();
    }
    // TCLAP keeps some state between parses; none of it may change the next outcome.
    if (!sameOutcome(outcome, mp::parseCommandLine(args, program))) std::abort();
    return 0;
}
