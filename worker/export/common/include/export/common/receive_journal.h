#pragma once
// The worker's receive journal: with ZQK_RECEIVE_JOURNAL naming a file, the receive loop
// appends one line as it begins and one as it ends, so that a parent sees when the main
// thread was receiving without turning on the log, which writes every received text at that
// level.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

namespace zqk::exp {

constexpr const char* kReceiveJournalVariable = "ZQK_RECEIVE_JOURNAL";

enum class ReceiveLoopMark { start, end };

// Appends {"kind":"receiveLoopStart","steadyNanoseconds":N} or the same with
// "receiveLoopEnd": N counts the steady clock's nanoseconds since its epoch, which every
// process of the machine shares. Nothing without the setting; a file that cannot be opened
// is passed over.
void journalReceiveLoop(ReceiveLoopMark mark);

// The moment of a journal line of that mark, or none for another line.
std::optional<std::chrono::steady_clock::time_point> receiveLoopMarkOf(std::string_view line, ReceiveLoopMark mark);

// The last loop a journal file tells of: its last start and last end line, when it has both
// and the end is not before the start; none otherwise (no file, no such lines).
struct ReceiveLoopMoments {
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point ended;
};
std::optional<ReceiveLoopMoments> lastReceiveLoop(const std::filesystem::path& journal);

}  // namespace zqk::exp
