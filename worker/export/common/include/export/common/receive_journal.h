#pragma once
// The worker's receive journal: with ZQK_RECEIVE_JOURNAL naming a file, the receive loop
// appends one line as it ends, so that a parent sees when the main thread stopped receiving
// without turning on the log, which writes every received text at that level.
#include <chrono>
#include <optional>
#include <string_view>

namespace zqk::exp {

constexpr const char* kReceiveJournalVariable = "ZQK_RECEIVE_JOURNAL";

// Appends {"kind":"receiveLoopEnd","steadyNanoseconds":N}: N counts the steady clock's
// nanoseconds since its epoch, which every process of the machine shares. Nothing without
// the setting; a file that cannot be opened is passed over.
void journalReceiveLoopEnd();

// The moment of a journal line, or none for another line.
std::optional<std::chrono::steady_clock::time_point> receiveLoopEndOf(std::string_view line);

}  // namespace zqk::exp
