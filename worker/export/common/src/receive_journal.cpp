/*
 * Writes and reads back the one-line records that mark when a receive loop began and ended. Writer
 * and parser take the fixed beginning of a line from the same function, so the two cannot drift
 * apart. The reader goes through the whole file and keeps the latest moment of each mark.
 */
#include "export/common/receive_journal.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace zqk::exp {
namespace {

std::string_view lineStart(ReceiveLoopMark mark) {
    return mark == ReceiveLoopMark::start ? R"({"kind":"receiveLoopStart","steadyNanoseconds":)"
                                          : R"({"kind":"receiveLoopEnd","steadyNanoseconds":)";
}

}  // namespace

void journalReceiveLoop(ReceiveLoopMark mark) {
    const char* path = std::getenv(kReceiveJournalVariable);
    if (path == nullptr || *path == '\0') return;
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    // The temporary stream closes at the end of this statement, so the line is handed to the file
    // before the function returns.
    std::ofstream(path, std::ios::app) << lineStart(mark) << nanoseconds << "}\n";
}

std::optional<std::chrono::steady_clock::time_point> receiveLoopMarkOf(std::string_view line, ReceiveLoopMark mark) {
    const std::string_view start = lineStart(mark);
    if (line.substr(0, start.size()) != start) return std::nullopt;
    // strtoll needs a terminated string, which a view does not promise.
    const std::string rest(line.substr(start.size()));
    char* end = nullptr;
    const long long nanoseconds = std::strtoll(rest.c_str(), &end, 10);
    // Refuses a line without digits, or one cut off before its closing brace.
    if (end == rest.c_str() || *end != '}') return std::nullopt;
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::nanoseconds(nanoseconds)));
}

std::optional<ReceiveLoopMoments> lastReceiveLoop(const std::filesystem::path& journal) {
    std::optional<std::chrono::steady_clock::time_point> started;
    std::optional<std::chrono::steady_clock::time_point> ended;
    std::ifstream in(journal);
    for (std::string line; std::getline(in, line);) {
        if (auto mark = receiveLoopMarkOf(line, ReceiveLoopMark::start)) started = mark;
        if (auto mark = receiveLoopMarkOf(line, ReceiveLoopMark::end)) ended = mark;
    }
    // A loop begun but not yet ended gives none: starts 3 and 9 with end 7 leave 7 < 9.
    if (!started || !ended || *ended < *started) return std::nullopt;
    return ReceiveLoopMoments{*started, *ended};
}

}  // namespace zqk::exp
