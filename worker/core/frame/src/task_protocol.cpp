/*
 * Builds the name and handshake texts of a task, such as "812-7" as the base name for parent 812
 * and task 7.
 */
#include "core/frame/task_protocol.h"

#include <algorithm>

#include "core/frame/encoding.h"
#include "core/frame/sha256.h"

namespace mp::task_protocol {
namespace {

bool isHexDigit(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'); }

}  // namespace

std::wstring baseName(std::uint32_t parentPid, const std::wstring& taskId) {
    return std::to_wstring(parentPid) + L"-" + taskId;
}

bool isHandshakeSuffix(const std::wstring& suffix) {
    return suffix.size() == kHandshakeSuffixDigits && std::all_of(suffix.begin(), suffix.end(), isHexDigit);
}

std::wstring handshakeAnswer(const std::wstring& challenge, const std::wstring& suffix) {
    // The order counts: the digest is taken over the challenge followed directly by the suffix.
    return utf8ToWide(sha256(wideToAnsi(challenge + suffix)));
}

}  // namespace mp::task_protocol
