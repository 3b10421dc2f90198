/*
 * Builds a random version 4 UUID as 36 lower-case characters from two 64-bit draws of one shared
 * engine.
 */
#include "vormwerkcore/VormxUUID.h"

#include <cstdint>
#include <mutex>
#include <random>

namespace Vormx {

std::string GenerateUUID() {
  static std::mutex mutex;
  static std::mt19937_64 engine{std::random_device{}()};
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  {
    // The engine's state is shared by all callers, so both draws happen under the lock; the
    // formatting needs only locals.
    std::lock_guard<std::mutex> lock(mutex);
    high = engine();
    low = engine();
  }
  high = (high & ~0xF000ull) | 0x4000ull;            // version 4
  low = (low & ~(0xC0ull << 56)) | (0x80ull << 56);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) text.push_back('-');
    const std::uint64_t word = i < 16 ? high : low;
    // The highest digit comes first: i = 0 shifts by 60, i = 15 by 0, and i = 16 starts again at
    // 60 in the low word.
    const int shift = 60 - 4 * (i % 16);
    text.push_back(kHex[(word >> shift) & 0xF]);
  }
  return text;
}

}  // namespace Vormx
