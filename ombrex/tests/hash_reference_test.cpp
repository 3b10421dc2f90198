// The hash functors against the published reference values of their algorithms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "ombrex/VormxHash.h"

namespace {

using namespace Vormx::hashing;

TEST(Wyhash, MatchesThePublishedTestVectors) {
  // The algorithm's own test vectors: message i hashed with seed i.
  struct Case {
    const char* message;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {"", 0x42bc986dc5eec4d3ull},
      {"a", 0x84508dc903c31551ull},
      {"abc", 0x0bc54887cfc9ecb1ull},
      {"message digest", 0x6e2ff3298208a67cull},
      {"abcdefghijklmnopqrstuvwxyz", 0x9a64e42e897195b9ull},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 0x9199383239c32554ull},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890", 0x7c1ccf6bba30f5a5ull},
  };
  // The seed advances with the rows, so their order is part of the data: "abc" is the third row
  // and is hashed with seed 2. Inserting or moving a row would give the later messages the wrong
  // seed.
  std::uint64_t seed = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(Wyhash(c.message, std::strlen(c.message), seed), c.expected) << '"' << c.message << '"';
    ++seed;
  }
}

TEST(Wyhash, StringKeysUseSeedZeroOverTheirBytes) {
  const Vormx::Hash<std::string> hash;
  EXPECT_EQ(hash(std::string()), 0x42bc986dc5eec4d3ull);
  // The explicit length keeps the NUL and the byte after it. A hash that stopped at the NUL would
  // see only "a" and fail the inequality below.
  const std::string withNul("a\0b", 3);
  EXPECT_EQ(hash(withNul), Wyhash(withNul.data(), 3, 0));
  EXPECT_NE(hash(withNul), hash(std::string("a")));
  // Every length class of the algorithm: 1-3, 4-16, 17-48, above 48.
  for (std::size_t length : {1u, 3u, 4u, 8u, 16u, 17u, 33u, 48u, 49u, 64u, 97u}) {
    const std::string key(length, 'q');
    EXPECT_EQ(hash(key), Wyhash(key.data(), key.size(), 0)) << length;
  }
}

TEST(Fnv1a, MatchesThePublishedValues) {
  auto bytes = [](const char* text) { return reinterpret_cast<const unsigned char*>(text); };
  // With length 0 no byte is read, and the result is the algorithm's starting value.
  EXPECT_EQ(Fnv1a64(bytes(""), 0), 0xcbf29ce484222325ull);
  EXPECT_EQ(Fnv1a64(bytes("a"), 1), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(Fnv1a64(bytes("foobar"), 6), 0x85944171f73967e8ull);
  // The word form reads the 8 bytes least significant first.
  const std::uint64_t word = 0x0807060504030201ull;
  // Spelled out byte by byte, so the expected value does not depend on the byte order of the
  // machine.
  const unsigned char littleEndian[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(Fnv1a64OfWord(word), Fnv1a64(littleEndian, 8));
}

// MurmurHash3 x64 128, written out here only to check the finaliser against the published
// digest of the algorithm.
std::pair<std::uint64_t, std::uint64_t> Murmur3x64_128(const std::string& data) {
  // The rotation count must be between 1 and 63, since a shift by 64 is undefined; the calls below
  // use 27, 31 and 33.
  auto rotl = [](std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); };
  const std::uint64_t c1 = 0x87c37b91114253d5ull, c2 = 0x4cf5ad432745937full;
  const std::size_t len = data.size(), blocks = len / 16;
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  std::uint64_t h1 = 0, h2 = 0;
  for (std::size_t i = 0; i < blocks; ++i) {
    std::uint64_t k1, k2;
    // The memcpy reads unaligned data in the byte order of the machine. The published digest
    // assumes little-endian words, so this helper matches it on such machines only.
    std::memcpy(&k1, p + 16 * i, 8);
    std::memcpy(&k2, p + 16 * i + 8, 8);
    k1 *= c1;
    k1 = rotl(k1, 31);
    k1 *= c2;
    h1 ^= k1;
    h1 = rotl(h1, 27);
    h1 += h2;
    h1 = h1 * 5 + 0x52dce729;
    k2 *= c2;
    k2 = rotl(k2, 33);
    k2 *= c1;
    h2 ^= k2;
    h2 = rotl(h2, 31);
    h2 += h1;
    h2 = h2 * 5 + 0x38495ab5;
  }
  const unsigned char* tail = p + blocks * 16;
  std::uint64_t k1 = 0, k2 = 0;
  // Bytes 9 to 15 of the tail go into k2, lowest byte first. The 43-byte sentence below has two
  // blocks and 11 tail bytes, so tail[10], tail[9] and tail[8] are shifted by 16, 8 and 0, and the
  // first eight bytes go into k1.
  for (std::size_t i = len & 15; i > 8; --i) k2 ^= std::uint64_t(tail[i - 1]) << (8 * (i - 9));
  // For a tail of 1 to 8 bytes k2 is still zero, and multiplying and rotating zero leaves zero, so
  // this step then changes nothing.
  if (len & 15) {
    k2 *= c2;
    k2 = rotl(k2, 33);
    k2 *= c1;
    h2 ^= k2;
  }
  for (std::size_t i = std::min<std::size_t>(len & 15, 8); i > 0; --i)
    k1 ^= std::uint64_t(tail[i - 1]) << (8 * (i - 1));
  if (len & 15) {
    k1 *= c1;
    k1 = rotl(k1, 31);
    k1 *= c2;
    h1 ^= k1;
  }
  // The length is mixed in before the finaliser, so inputs that differ only in trailing zero bytes
  // do not end in the same state.
  h1 ^= len;
  h2 ^= len;
  h1 += h2;
  h2 += h1;
  h1 = Fmix64(h1);
  h2 = Fmix64(h2);
  h1 += h2;
  h2 += h1;
  return {h1, h2};
}

TEST(Fmix64, FinalisesMurmurHash3ToItsPublishedDigest) {
  // Zero is a fixed point, because the finaliser only shifts, xors and multiplies.
  EXPECT_EQ(Fmix64(0), 0u);
  const auto digest = Murmur3x64_128("The quick brown fox jumps over the lazy dog");
  EXPECT_EQ(digest.first, 0xe34bbc7bbc071b6cull);
  EXPECT_EQ(digest.second, 0x7a433ca9c49a9347ull);
}

TEST(ReferenceIdHash, IsFnv1aThenFmix64OfTheRawIdAlone) {
  const Vormx::Hash<VormxObjectRefID> hash;
  const VormxObjectRefID id(0x00007f12345678a0ull, 3);
  EXPECT_EQ(hash(id), Fmix64(Fnv1a64OfWord(0x00007f12345678a0ull)));
  // Sequences 3 and 4000 give the same hash. Ids with equal raw parts compare equal, so a hash
  // that used the sequence would make the table miss them.
  EXPECT_EQ(hash(id), hash(VormxObjectRefID(0x00007f12345678a0ull, 4000)));
  EXPECT_NE(hash(id), hash(VormxObjectRefID(0x00007f12345678a8ull, 3)));
}

TEST(PointerHash, IsTheHighXorLowHalfOfTheGoldenProduct) {
  const Vormx::Hash<const void*> hash;
  struct Case {
    // Held as an integer and cast only for the call; the pointer is hashed and never dereferenced.
    std::uintptr_t pointer;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {0, 0},
      {1, 0x9E3779B97F4A7C15ull},           // product below 2^64
      {2, 0x3C6EF372FE94F82Aull ^ 1},       // high half 1
      {0x10, 0xE3779B97F4A7C150ull ^ 0x9},  // high half 0x9
  };
  for (const Case& c : cases) EXPECT_EQ(hash(reinterpret_cast<const void*>(c.pointer)), c.expected) << c.pointer;
}

}  // namespace
