/*
 * Turns table keys into 64-bit hashes, with one functor specialisation for each supported key type
 * over shared constexpr and inline helpers. Strings go through a length-dependent path that reads
 * the key in blocks and folds 128-bit products, while ids and pointers take short fixed sequences.
 * Nothing here keeps state or allocates, so equal keys hash alike throughout a process.
 */
#pragma once
// Vormx::Hash<K, void>: the hash functors of the module's tables.
// - strings: wyhash (final version 3), seed 0, default secret;
// - VormxObjectRefID: 64-bit FNV-1a over the 8 bytes of the raw id, least significant byte
//   first, then the 64-bit MurmurHash3 finaliser; the sequence takes no part;
// - pointers: high XOR low half of the 128-bit product with 0x9E3779B97F4A7C15.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "vormwerkcore/VormxObjectRefID.h"

namespace Vormx {

namespace hashing {

inline constexpr std::uint64_t kWyhashSecret[4] = {0xa0761d6478bd642full, 0xe7037ed1a0b428dbull, 0x8ebc6af09c88c6e3ull,
                                                   0x589965cc75374cc3ull};

// Replaces a with the low half and b with the high half of their full product. For a = 2^63 and b
// = 4 the product is 2^65, so a becomes 0 and b becomes 2, and WyMix returns 2.
inline void WyMum(std::uint64_t& a, std::uint64_t& b) noexcept {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  a = static_cast<std::uint64_t>(product);
  b = static_cast<std::uint64_t>(product >> 64);
}
inline std::uint64_t WyMix(std::uint64_t a, std::uint64_t b) noexcept {
  WyMum(a, b);
  return a ^ b;
}
inline std::uint64_t WyRead8(const unsigned char* p) noexcept {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline std::uint64_t WyRead4(const unsigned char* p) noexcept {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
// Needs k from 1 to 3 and never reads past the key: k = 1 uses p[0] three times, k = 2 uses p[0],
// p[1], p[1], and k = 3 uses each byte once.
inline std::uint64_t WyRead3(const unsigned char* p, std::size_t k) noexcept {
  return (static_cast<std::uint64_t>(p[0]) << 16) | (static_cast<std::uint64_t>(p[k >> 1]) << 8) | p[k - 1];
}

// wyhash, final version 3 (little-endian reads).
inline std::uint64_t Wyhash(const void* key, std::size_t len, std::uint64_t seed) noexcept {
  const std::uint64_t* secret = kWyhashSecret;
  const auto* p = static_cast<const unsigned char*>(key);
  seed ^= secret[0];
  std::uint64_t a, b;
  if (len <= 16) [[likely]] {
    if (len >= 4) [[likely]] {
      // The four reads overlap to cover 4 to 16 bytes without a loop. The inner offset is 0 below
      // 8 bytes, 4 up to 15 and 8 at 16; a 10-byte key is read at 0 and 4, then at 6 and 2.
      a = (WyRead4(p) << 32) | WyRead4(p + ((len >> 3) << 2));
      b = (WyRead4(p + len - 4) << 32) | WyRead4(p + len - 4 - ((len >> 3) << 2));
    } else if (len > 0) {
      a = WyRead3(p, len);
      b = 0;
    } else {
      a = b = 0;
    }
  } else {
    std::size_t i = len;
    if (i > 48) [[unlikely]] {
      std::uint64_t see1 = seed, see2 = seed;
      // Three independent lanes take 16 bytes each per round. The strict test leaves 1 to 48 bytes
      // for the code below: a 100-byte key runs two rounds and leaves 4.
      do {
        seed = WyMix(WyRead8(p) ^ secret[1], WyRead8(p + 8) ^ seed);
        see1 = WyMix(WyRead8(p + 16) ^ secret[2], WyRead8(p + 24) ^ see1);
        see2 = WyMix(WyRead8(p + 32) ^ secret[3], WyRead8(p + 40) ^ see2);
        p += 48;
        i -= 48;
      } while (i > 48);
      seed ^= see1 ^ see2;
    }
    while (i > 16) {
      seed = WyMix(WyRead8(p) ^ secret[1], WyRead8(p + 8) ^ seed);
      i -= 16;
      p += 16;
    }
    // Reads the last 16 bytes of the key, stepping back over bytes already mixed when fewer
    // remain. That stays inside the key because len is above 16 here: with 20 bytes, p is at 16
    // and i is 4, so reading starts at byte 4.
    a = WyRead8(p + i - 16);
    b = WyRead8(p + i - 8);
  }
  // Mixing in the length separates keys whose reads agree: "a", "aa" and "aaa" all give the same a
  // and b.
  return WyMix(secret[1] ^ len, WyMix(a ^ secret[1], b ^ seed));
}

inline constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ull;
inline constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

constexpr std::uint64_t Fnv1a64(const unsigned char* bytes, std::size_t size) noexcept {
  std::uint64_t hash = kFnvOffsetBasis;
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= kFnvPrime;
  }
  return hash;
}

// FNV-1a over the 8 bytes of `value`, least significant byte first.
constexpr std::uint64_t Fnv1a64OfWord(std::uint64_t value) noexcept {
  // Shifting the bytes out, instead of reading memory, makes the result independent of the host's
  // byte order. For 0x0102 the loop takes 0x02, 0x01, then six zero bytes, which still multiply.
  std::uint64_t hash = kFnvOffsetBasis;
  for (int i = 0; i < 8; ++i) {
    hash ^= (value >> (8 * i)) & 0xff;
    hash *= kFnvPrime;
  }
  return hash;
}

// The 64-bit finaliser of MurmurHash3.
constexpr std::uint64_t Fmix64(std::uint64_t k) noexcept {
  // Each step can be undone, so two different inputs never give the same output; zero stays zero.
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdull;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ull;
  k ^= k >> 33;
  return k;
}

}  // namespace hashing

// Declared but not defined, so a table keyed by a type without a specialisation fails to compile.
template <class K, class Unused = void>
struct Hash;

template <>
struct Hash<std::string, void> {
  std::uint64_t operator()(const std::string& key) const noexcept { return hashing::Wyhash(key.data(), key.size(), 0); }
  std::uint64_t operator()(std::string_view key) const noexcept { return hashing::Wyhash(key.data(), key.size(), 0); }
};

template <>
struct Hash<VormxObjectRefID, void> {
  std::uint64_t operator()(const VormxObjectRefID& id) const noexcept {
    return hashing::Fmix64(hashing::Fnv1a64OfWord(id.GetRawID()));
  }
};

template <>
struct Hash<const void*, void> {
  std::uint64_t operator()(const void* pointer) const noexcept {
    const unsigned __int128 product =
        static_cast<unsigned __int128>(reinterpret_cast<std::uintptr_t>(pointer)) * 0x9E3779B97F4A7C15ull;
    // Aligned addresses end in zero bits, and so does the low half of their product; folding in
    // the high half fills those bits. Address 0x10 gives high half 0x9 and low half
    // 0xE3779B97F4A7C150, hence 0xE3779B97F4A7C159.
    return static_cast<std::uint64_t>(product >> 64) ^ static_cast<std::uint64_t>(product);
  }
};

}  // namespace Vormx
