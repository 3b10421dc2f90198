#pragma once
// What a worker and its parent agree on for one task: the names of the seven named objects,
// the byte sizes of the fixed ones, the close text, the handshake's shared text and how its
// answer is made. Both sides build on this header, so neither can drift from the other.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace mp::task_protocol {

// The objects of a task are named "<parent pid>-<task id>" followed by their suffix.
std::wstring baseName(std::uint32_t parentPid, const std::wstring& taskId);

inline constexpr const wchar_t* kCommandSuffix = L"-cmd";                // command text, parent to worker
inline constexpr const wchar_t* kCommandSignalSuffix = L"-cmd-sync";     // a command (or answer) is there
inline constexpr const wchar_t* kResultSuffix = L"-res";                 // result text, worker to parent
inline constexpr const wchar_t* kResultSignalSuffix = L"-res-sync";      // a result (or challenge, verdict) is there
inline constexpr const wchar_t* kInQueueSuffix = L"-in";                 // exchange objects, parent to worker
inline constexpr const wchar_t* kOutQueueSuffix = L"-out";               // exchange objects, worker to parent
inline constexpr const wchar_t* kInterruptionSuffix = L"-interruption";  // the parent's interruption flag

// In the order the worker opens them.
inline constexpr std::array<const wchar_t*, 7> kObjectSuffixes = {
    kCommandSuffix, kCommandSignalSuffix, kResultSuffix,      kResultSignalSuffix,
    kInQueueSuffix, kOutQueueSuffix,      kInterruptionSuffix};

// Shared string: a 64-bit unit count, then that many UTF-16 units.
inline constexpr std::size_t kStringHeaderBytes = 8;
// Signal: signalled byte, 3 reserved, spin mutex (4), spin condition (12).
inline constexpr std::size_t kSignalBytes = 20;
// Flag: value byte, 3 reserved, spin mutex (4).
inline constexpr std::size_t kFlagBytes = 8;

// The command that ends the worker's command loop, matched exactly.
inline constexpr const wchar_t* kCloseText = L"~~~close~~~";

// The environment setting that gives the worker the handshake's shared text: 64 hexadecimal
// digits that the parent holds as well and that never travel between them.
inline constexpr const char* kHandshakeSuffixVariable = "MZ_VOY_HANDSHAKE_SUFFIX";
inline constexpr std::size_t kHandshakeSuffixDigits = 64;
bool isHandshakeSuffix(const std::wstring& suffix);

// The answer to a challenge: SHA-256 of the challenge followed by the shared text, both in
// the ANSI code page, as 64 lowercase hexadecimal characters.
std::wstring handshakeAnswer(const std::wstring& challenge, const std::wstring& suffix);

// The worker's verdicts on the answer.
inline constexpr const wchar_t* kVerdictGood = L"good";
inline constexpr const wchar_t* kVerdictFailed = L"failed";

}  // namespace mp::task_protocol
