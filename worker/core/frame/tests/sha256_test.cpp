/*
 * Compares mp::sha256 with known digests. Each Vector pairs a message with the digest expected as
 * lowercase hex text, and a single parameterized test checks them one by one.
 */
#include <gtest/gtest.h>

#include "core/frame/sha256.h"

namespace {

struct Vector {
    // Used as the suffix of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::string message;
    const char* digest;
};

void PrintTo(const Vector& v, std::ostream* os) { *os << v.name; }

class Sha256 : public ::testing::TestWithParam<Vector> {};

TEST_P(Sha256, MatchesTheStandardExamples) { EXPECT_EQ(mp::sha256(GetParam().message), GetParam().digest); }

// The lengths reach different padding cases: 56 bytes plus at least 9 of padding make 65, one more
// than a 64-byte block holds.
INSTANTIATE_TEST_SUITE_P(
    Fips180, Sha256,
    ::testing::Values(
        Vector{"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        Vector{"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        Vector{"twoBlocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
               "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        Vector{"longMessage",
               "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopq"
               "rstnopqrstu",
               "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        Vector{"millionA", std::string(1000000, 'a'),
               "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
