/*
 * Recomputes from the stored hashes where each record of a table may lie, and compares that with
 * the real buckets. The first pass walks the buckets and counts how many point to each entry; the
 * second walks the entries and uses these counts, so a lost or doubled record shows up. The hash
 * functor passed in must give the same values as the table's own. The first broken rule is
 * returned as a failure with its position.
 */
#pragma once
// Invariant checks of Vormx::HashTable, shared by its tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ombrex/VormxHashTable.h"

namespace hash_table_checks {

// Keeps bits 1 to 3 of the hash and sets bit 0, so the result is odd and a used bucket never has
// info 0. A hash ending in 0xA gives 11.
inline unsigned Fingerprint(std::uint64_t h) { return static_cast<unsigned>((h & 0x0E) | 1); }

template <class Table>
const typename Table::key_type& KeyOf(const typename Table::value_type& entry) {
  if constexpr (std::is_void_v<typename Table::mapped_type>)
    return entry;
  else
    return entry.first;
}

// Checks the layout of `table`: bucket count, record validity, one bucket per entry,
// robin-hood order, stored hashes, and that every key is found at its own position.
template <class Table, class HashFn>
::testing::AssertionResult HoldsInvariants(const Table& table, const HashFn& hash) {
  const unsigned bits = table.GetBits();
  const std::size_t homes = std::size_t{1} << bits;
  // The 16 extra buckets let a run at the last home go on without wrapping. With 8 bits, home 255
  // plus distance 14 is bucket 269 of 272.
  if (table.GetBucketCount() != homes + 16)
    return ::testing::AssertionFailure() << "bucket count " << table.GetBucketCount() << " with bits " << bits;
  const std::size_t size = table.size();
  if (table.GetHashes().size() != size) return ::testing::AssertionFailure() << "hashes and entries differ in length";
  std::vector<int> bucketsOfEntry(size, 0);
  for (std::size_t b = 0; b < table.GetBucketCount(); ++b) {
    const auto bucket = table.GetBucket(b);
    const bool emptyIndex = bucket.index == 0xFFFFFFFFu;
    if (emptyIndex != (bucket.info == 0)) return ::testing::AssertionFailure() << "half-empty bucket " << b;
    if (emptyIndex) continue;
    if (bucket.index >= size) return ::testing::AssertionFailure() << "bucket " << b << " points past the entries";
    const std::uint64_t h = table.GetHashes()[bucket.index];
    const std::size_t home = static_cast<std::size_t>(h >> (64 - bits));
    const unsigned distance = bucket.info >> 4;
    if ((bucket.info & 0x0F) != Fingerprint(h)) return ::testing::AssertionFailure() << "fingerprint at " << b;
    if (distance > 14) return ::testing::AssertionFailure() << "distance " << distance << " at " << b;
    if (home + distance != b) return ::testing::AssertionFailure() << "bucket " << b << " is not home + distance";
    // No bucket between home and record may hold a smaller info than this record would have there;
    // otherwise a search that stops at the first smaller info would miss the key.
    for (std::size_t p = home; p < b; ++p) {
      const unsigned wouldHave = Fingerprint(h) + 16 * static_cast<unsigned>(p - home);
      if (table.GetBucket(p).info < wouldHave)
        return ::testing::AssertionFailure() << "robin-hood order broken before bucket " << b << " at " << p;
    }
    ++bucketsOfEntry[bucket.index];
  }
  std::size_t i = 0;
  for (auto it = table.begin(); it != table.end(); ++it, ++i) {
    if (bucketsOfEntry[i] != 1)
      return ::testing::AssertionFailure() << "entry " << i << " has " << bucketsOfEntry[i] << " buckets";
    if (table.GetHashes()[i] != hash(KeyOf<Table>(*it)))
      return ::testing::AssertionFailure() << "stored hash of entry " << i << " is wrong";
    if (table.find(KeyOf<Table>(*it)) != it) return ::testing::AssertionFailure() << "entry " << i << " not found";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace hash_table_checks
