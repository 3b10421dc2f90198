// The task protocol both sides build on: names, sizes, texts and the handshake's answer.
#include "core/frame/task_protocol.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "core/frame/sha256.h"

namespace {

namespace protocol = mp::task_protocol;

TEST(TaskProtocol, ObjectsAreNamedByPidTaskAndSuffix) {
    // The base ends without a dash because each suffix brings its own, so the first object here
    // would be "812-7-cmd".
    EXPECT_EQ(protocol::baseName(812, L"7"), L"812-7");
    // Order counts as well as text, since the loop compares index by index.
    const std::array<std::wstring, 7> expected = {L"-cmd", L"-cmd-sync", L"-res",         L"-res-sync",
                                                  L"-in",  L"-out",      L"-interruption"};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(protocol::kObjectSuffixes[i], expected[i]);
    EXPECT_EQ(std::wstring(protocol::kCloseText), L"~~~close~~~");
}

TEST(TaskProtocol, AnswerIsTheDigestOfChallengeAndSharedText) {
    const std::wstring challenge = L"0f8fad5b-d9cb-469f-a165-70867728950e";
    const std::wstring suffix(64, L'a');
    const std::wstring answer = protocol::handshakeAnswer(challenge, suffix);
    // A SHA-256 digest has 32 bytes, written as two hex digits each.
    EXPECT_EQ(answer.size(), 64u);
    EXPECT_EQ(answer, protocol::handshakeAnswer(challenge, suffix));
    // The expected digest covers 36 + 64 = 100 narrow bytes, challenge first, with no separator or
    // terminator between the parts.
    const std::string narrow = mp::sha256("0f8fad5b-d9cb-469f-a165-70867728950e" + std::string(64, 'a'));
    EXPECT_EQ(answer, std::wstring(narrow.begin(), narrow.end()));
    // With the challenge unchanged, only the shared text can make the answers differ.
    EXPECT_NE(answer, protocol::handshakeAnswer(challenge, std::wstring(64, L'b')));
}

}  // namespace
