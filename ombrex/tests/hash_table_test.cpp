// Vormx::HashTable: layout, growth, erase, refusal of overflows, and a differential run
// against std::unordered_map.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "hash_table_checks.h"
#include "ombrex/VormxHashTable.h"
#include "report_expect.h"

namespace {

using hash_table_checks::HoldsInvariants;

// Hash functor with hashes chosen by the test; it counts its calls.
struct InjectedHash {
  // The map and the counter are held by shared pointers, so the copy of the functor inside a table
  // sees hashes that a test adds later, and its calls are counted where the test can read them.
  std::shared_ptr<std::map<std::string, std::uint64_t>> hashes =
      std::make_shared<std::map<std::string, std::uint64_t>>();
  std::shared_ptr<int> calls = std::make_shared<int>(0);
  std::uint64_t operator()(const std::string& key) const {
    ++*calls;
    auto it = hashes->find(key);
    // A key without a chosen hash falls back to the normal string hash.
    return it != hashes->end() ? it->second : Vormx::Hash<std::string>()(key);
  }
};
using InjectedTable = Vormx::HashTable<std::string, int, InjectedHash>;

// A hash with home bucket `home` (top 8 bits), fingerprint bits `fp` (bits 1 to 3) and the
// remaining bits from `rest`.
std::uint64_t MakeHash(std::uint64_t home, std::uint64_t fp, std::uint64_t rest) {
  // The mask clears the top byte and the low four bits of the rest, so it cannot disturb the home
  // or the fingerprint. With home 0x42 and fp 5 the top byte is 0x42 and the low bits are 10,
  // which the table stores as fingerprint 11.
  return (home << 56) | (rest & 0x00FFFFFFFFFFFFF0ull) | (fp << 1);
}

std::string Key(int i) { return "key-" + std::to_string(i); }

TEST(HashTable, NewTableHas272EmptyBucketsAndRoomFor272Entries) {
  Vormx::HashTable<std::string, int> table;
  EXPECT_EQ(table.GetBits(), 8);
  EXPECT_EQ(table.GetBucketCount(), 272u);
  EXPECT_GE(table.GetEntriesCapacity(), 272u);
  EXPECT_TRUE(table.empty());
  EXPECT_TRUE(HoldsInvariants(table, Vormx::Hash<std::string>()));
  // Four bytes of index and one of info, with no padding between records.
  EXPECT_EQ(sizeof(Vormx::detail::HashBucket), 5u);
}

TEST(HashTable, FindOnAnEmptyTableNeverHashes) {
  InjectedHash hash;
  InjectedTable table(hash);
  // With no entries, find and erase must answer before they call the functor. The same is required
  // after clear, which is why the test fills and empties the table below.
  EXPECT_EQ(table.find("absent"), table.end());
  EXPECT_EQ(table.erase(std::string("absent")), 0u);
  EXPECT_EQ(*hash.calls, 0);
  table.emplace("present", 1);
  table.clear();
  *hash.calls = 0;  // the table holds a copy of the functor: same counter
  EXPECT_EQ(table.find("present"), table.end());
  EXPECT_EQ(*hash.calls, 0);
}

TEST(HashTable, ExistingKeyKeepsItsValue) {
  Vormx::HashTable<std::string, std::string> table;
  auto [first, inserted] = table.emplace("name", "first");
  EXPECT_TRUE(inserted);
  auto [again, insertedAgain] = table.emplace("name", "second");
  EXPECT_FALSE(insertedAgain);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->second, "first");
  // Unlike emplace, try_emplace returns a reference to the value, so an existing key shows by the
  // old value coming back.
  EXPECT_EQ(table.try_emplace("name", "third"), "first");
  EXPECT_EQ(table.try_emplace("other", "fresh"), "fresh");
  std::string movedKey = "moved";
  table.try_emplace(std::move(movedKey), "by move");
  EXPECT_EQ(table.find("moved")->second, "by move");
  EXPECT_EQ(table.size(), 3u);
}

TEST(HashTable, FifteenKeysOfOneHomeAndFingerprintFitTheSixteenthGrows) {
  InjectedHash hash;
  InjectedTable table(hash);
  for (int i = 0; i < 16; ++i)  // bit 55 alternates, so one more bit of home separates them
    (*hash.hashes)[Key(i)] = MakeHash(0x42, 5, (static_cast<std::uint64_t>(i & 1) << 55) | (std::uint64_t(i) << 8));
  for (int i = 0; i < 15; ++i) table.emplace(Key(i), i);
  EXPECT_EQ(table.GetBits(), 8);
  // Each info is 16 times the distance plus the fingerprint, here 5 * 2 + 1 = 11. The run goes
  // from 11 at distance 0 to 235 at distance 14, the largest distance allowed.
  for (int d = 0; d < 15; ++d) EXPECT_EQ(unsigned{table.GetBucket(0x42 + d).info}, 16 * d + 11) << "distance " << d;
  EXPECT_TRUE(HoldsInvariants(table, hash));

  // The sixteenth key would need distance 15, so the table grows to 9 bits and bit 55 splits the
  // keys between homes 0x84 and 0x85, eight each. The first group fills 0x84 to 0x8B and the
  // second 0x8C to 0x93, whose last record is again at distance 14. The returned position must be
  // valid after that growth.
  auto [position, inserted] = table.emplace(Key(15), 15);
  EXPECT_TRUE(inserted);
  EXPECT_EQ(position->first, Key(15));
  EXPECT_EQ(table.GetBits(), 9);
  EXPECT_EQ(table.GetBucketCount(), 528u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(table.find(Key(i))->second, i);
  EXPECT_TRUE(HoldsInvariants(table, hash));
}

TEST(HashTable, GrowthHappensWhenAnInsertionFinds205Entries) {
  InjectedHash hash;
  InjectedTable table(hash);
  // Multiples of this odd constant spread evenly over the homes, so the growth tested here comes
  // from the number of entries and not from an overfull run.
  for (int i = 0; i < 206; ++i) (*hash.hashes)[Key(i)] = static_cast<std::uint64_t>(i + 1) * 0x9E3779B97F4A7C15ull;
  // The last of these insertions finds 204 entries and leaves the table at 8 bits. The next call
  // finds 205 and grows it.
  for (int i = 0; i < 205; ++i) table.emplace(Key(i), i);
  EXPECT_EQ(table.GetBits(), 8) << "no growth with 204 entries found";
  // The load check comes before the search: an existing key grows the table too.
  auto [existing, inserted] = table.emplace(Key(3), 999);
  EXPECT_FALSE(inserted);
  EXPECT_EQ(existing->second, 3);
  EXPECT_EQ(table.GetBits(), 9);
  EXPECT_EQ(table.GetBucketCount(), 528u);
  EXPECT_GE(table.GetEntriesCapacity(), 528u);
  EXPECT_TRUE(HoldsInvariants(table, hash));
  // Growth re-places from the stored hashes: no key is hashed again.
  InjectedHash countedHash;
  // A second table with its own counter is needed, because the invariant check above also calls
  // the functor. Here 206 insertions must cost 206 calls, although the last one grows the table.
  InjectedTable counted(countedHash);
  for (int i = 0; i < 206; ++i)
    (*countedHash.hashes)[Key(i)] = static_cast<std::uint64_t>(i + 1) * 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 206; ++i) counted.emplace(Key(i), i);
  EXPECT_EQ(counted.GetBits(), 9);
  EXPECT_EQ(*countedHash.calls, 206);
}

TEST(HashTable, EraseMovesTheLastEntryIntoTheHole) {
  struct Case {
    const char* name;
    int erased;
    std::vector<int> orderAfter;
  };
  const std::vector<Case> cases = {
      {"middle", 1, {0, 4, 2, 3}},
      {"first", 0, {4, 1, 2, 3}},
      {"last", 4, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vormx::HashTable<std::string, int> table;
    for (int i = 0; i < 5; ++i) table.emplace(Key(i), i);
    // Erasing entry 1 of 0, 1, 2, 3, 4 moves entry 4 into its place and gives 0, 4, 2, 3. The
    // bucket of the moved entry must then point to its new index, which the invariant check
    // confirms. Erasing the last entry moves nothing.
    EXPECT_EQ(table.erase(table.find(Key(c.erased))), 1u);
    std::vector<int> order;
    for (const auto& [key, value] : table) order.push_back(value);
    EXPECT_EQ(order, c.orderAfter);
    EXPECT_EQ(table.find(Key(c.erased)), table.end());
    EXPECT_TRUE(HoldsInvariants(table, Vormx::Hash<std::string>()));
  }
  Vormx::HashTable<std::string, int> table;
  table.emplace("only", 1);
  // The end position is what a failed find returns, so erasing it must be a no-op that reports 0.
  EXPECT_EQ(table.erase(table.end()), 0u);
  EXPECT_EQ(table.erase(std::string("absent")), 0u);
  EXPECT_EQ(table.erase(std::string("only")), 1u);
  EXPECT_TRUE(table.empty());
  EXPECT_TRUE(HoldsInvariants(table, Vormx::Hash<std::string>()));
}

TEST(HashTable, EraseInsideARunShiftsTheRunBack) {
  InjectedHash hash;
  InjectedTable table(hash);
  for (int i = 0; i < 6; ++i) (*hash.hashes)[Key(i)] = MakeHash(0x10, 3, std::uint64_t(i) << 12);
  for (int i = 0; i < 6; ++i) table.emplace(Key(i), i);
  EXPECT_EQ(table.erase(std::string(Key(2))), 1u);
  // After the erase the later records each move back one bucket and lose one step of distance, so
  // the infos are 7, 23, 39, 55 and 71. The last bucket of the old run is emptied, with no marker
  // left behind.
  for (int d = 0; d < 5; ++d) EXPECT_EQ(unsigned{table.GetBucket(0x10 + d).info}, 16u * d + 7);
  EXPECT_EQ(unsigned{table.GetBucket(0x15).info}, 0u);
  EXPECT_TRUE(HoldsInvariants(table, hash));
}

TEST(HashTable, ClearLeavesTheTableUsable) {
  Vormx::HashTable<std::string, std::string> table;
  // 300 entries take the table past its initial 8 bits, so the checks below show that clear keeps
  // the grown bucket array.
  for (int i = 0; i < 300; ++i) table.emplace(Key(i), std::string(40, 'v'));
  const unsigned bits = table.GetBits();
  table.clear();
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(table.GetBits(), bits);
  EXPECT_EQ(table.GetBucketCount(), (std::size_t{1} << bits) + 16);
  EXPECT_TRUE(HoldsInvariants(table, Vormx::Hash<std::string>()));
  // Other keys than before, so a record left over from the first filling would break the
  // invariants.
  for (int i = 0; i < 300; ++i) table.emplace(Key(1000 + i), Key(i));
  for (int i = 0; i < 300; ++i) EXPECT_EQ(table.find(Key(1000 + i))->second, Key(i));
  EXPECT_TRUE(HoldsInvariants(table, Vormx::Hash<std::string>()));
}

TEST(HashTable, CopiesAndMovesAreIndependentAndUsable) {
  Vormx::HashTable<std::string, int> table;
  for (int i = 0; i < 50; ++i) table.emplace(Key(i), i);
  Vormx::HashTable<std::string, int> copy(table);
  // Erasing from the copy must leave the source alone, so the two cannot share entries or buckets.
  copy.erase(std::string(Key(7)));
  EXPECT_EQ(table.find(Key(7))->second, 7);
  EXPECT_TRUE(HoldsInvariants(copy, Vormx::Hash<std::string>()));
  Vormx::HashTable<std::string, int> moved(std::move(table));
  EXPECT_EQ(moved.size(), 50u);
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(table.find(Key(1)), table.end());
  table.emplace("again", 1);  // a moved-from table takes keys again
  EXPECT_TRUE(HoldsInvariants(table, Vormx::Hash<std::string>()));
  // The target already holds entries here, so the assignment must replace them and not add to
  // them.
  copy = moved;
  EXPECT_EQ(copy.size(), 50u);
  EXPECT_TRUE(HoldsInvariants(copy, Vormx::Hash<std::string>()));
}

TEST(HashTable, SetOfKeys) {
  Vormx::HashTable<std::string, void> names;
  EXPECT_TRUE(names.insert("changed").second);
  EXPECT_FALSE(names.insert("changed").second);
  EXPECT_TRUE(names.insert("closed").second);
  EXPECT_TRUE(names.contains("closed"));
  // In a set the entry is the key itself, and iteration follows the order of insertion while
  // nothing is erased.
  EXPECT_EQ(*names.begin(), "changed");
  EXPECT_TRUE(HoldsInvariants(names, Vormx::Hash<std::string>()));
}

// Sixteen keys whose hashes agree in the top 31 bits and the fingerprint can share no
// table of any size: the sixteenth is refused before anything changes.
TEST(HashTable, KeysThatNoGrowthSeparatesAreRefusedUnchanged) {
  InjectedHash hash;
  InjectedTable table(hash);
  // The hashes differ only in bits 4 to 7, far below the bits that choose a home, so growing would
  // keep all sixteen in one run.
  for (int i = 0; i < 16; ++i) (*hash.hashes)[Key(i)] = MakeHash(0x77, 2, std::uint64_t(i) << 4);
  for (int i = 0; i < 15; ++i) table.emplace(Key(i), i);
  // A snapshot of each bucket, compared at the end to show that the refused insertions moved
  // nothing.
  std::vector<Vormx::detail::HashBucket> before;
  for (std::size_t b = 0; b < table.GetBucketCount(); ++b) before.push_back(table.GetBucket(b));

  // Starts with the opposite of the expected answer, so the checks below pass only if emplace
  // really returned end and false. If the report was thrown, nothing was assigned and they are
  // skipped.
  std::pair<InjectedTable::iterator, bool> result{table.begin(), true};
  if (ExpectReport<std::overflow_error>([&] { result = table.emplace(Key(15), 15); }, Vormx::kDistanceOverflowText)) {
    EXPECT_EQ(result.first, table.end());
    EXPECT_FALSE(result.second);
  }
  // A reference must refer to something even when the insertion is refused, so in logging mode
  // try_emplace returns the value of the last entry, here 14.
  int* value = nullptr;
  if (ExpectReport<std::overflow_error>([&] { value = &table.try_emplace(Key(15), 15); },
                                        Vormx::kDistanceOverflowText)) {
    EXPECT_EQ(*value, 14) << "the last entry's value";
  }
  EXPECT_EQ(table.size(), 15u);
  EXPECT_EQ(table.GetBits(), 8);
  for (std::size_t b = 0; b < table.GetBucketCount(); ++b) {
    // The braces make temporaries: EXPECT_EQ binds its arguments by reference, and the index in a
    // five-byte record need not be aligned.
    EXPECT_EQ(std::uint32_t{table.GetBucket(b).index}, std::uint32_t{before[b].index});
    EXPECT_EQ(unsigned{table.GetBucket(b).info}, unsigned{before[b].info});
  }
  EXPECT_EQ(table.find(Key(15)), table.end());
  EXPECT_TRUE(HoldsInvariants(table, hash));
}

// A shift that would push a record of another run to distance 15 grows the table first.
TEST(HashTable, ShiftThatWouldOverflowGrowsFirst) {
  InjectedHash hash;
  InjectedTable table(hash);
  // These records have fingerprint 3 and the intruder has 15, so it belongs at distance 0 and
  // would push the last record from 14 to 15.
  for (int i = 0; i < 15; ++i)  // a full run at home 0x30, separable by bit 55
    (*hash.hashes)[Key(i)] = MakeHash(0x30, 1, (std::uint64_t(i & 1) << 55) | (std::uint64_t(i) << 8));
  (*hash.hashes)["intruder"] = MakeHash(0x30, 7, 0);  // larger fingerprint: goes first
  for (int i = 0; i < 15; ++i) table.emplace(Key(i), i);
  EXPECT_EQ(table.GetBits(), 8);
  // After growth, home 0x60 holds the intruder and the eight even keys, and home 0x61 the seven
  // odd ones. The combined run ends at 0x6F, distance 14 from 0x61, so one growth is enough.
  EXPECT_TRUE(table.emplace("intruder", -1).second);
  EXPECT_EQ(table.GetBits(), 9);
  EXPECT_EQ(table.find("intruder")->second, -1);
  EXPECT_EQ(table.size(), 16u);
  EXPECT_TRUE(HoldsInvariants(table, hash));
}

// Differential run: the same random inserts, finds and erases on a Vormx::HashTable and a
// std::unordered_map, with the table's invariants and dense order checked after every step.
template <class Key, class KeyHash, class ModelHash, class MakeKey>
void RunDifferential(MakeKey makeKey, int keySpace, int steps, unsigned seed) {
  Vormx::HashTable<Key, int, KeyHash> table;
  std::unordered_map<Key, int, ModelHash> model;
  // The expected order of the entries: an insertion appends, and an erase is repeated here with
  // the same move of the last key.
  std::vector<Key> denseOrder;
  // The fixed seed makes a failing step number reproducible.
  std::mt19937 random(seed);
  for (int step = 0; step < steps; ++step) {
    const Key key = makeKey(static_cast<int>(random() % keySpace));
    // Values 0 to 4 insert, 5 to 7 search, 8 erases by position and 9 by key. Insertions outnumber
    // erases, so the table fills up while entries still come and go.
    const unsigned op = random() % 10;
    if (op < 5) {
      const int value = static_cast<int>(random());
      const auto [position, inserted] = table.emplace(key, value);
      const auto [modelPosition, modelInserted] = model.emplace(key, value);
      // ASSERT macros return from this function only, and need it to return void.
      ASSERT_EQ(inserted, modelInserted) << "step " << step;
      ASSERT_EQ(position->second, modelPosition->second);
      if (inserted) denseOrder.push_back(key);
    } else if (op < 8) {
      const auto position = table.find(key);
      const auto modelPosition = model.find(key);
      ASSERT_EQ(position == table.end(), modelPosition == model.end()) << "step " << step;
      if (modelPosition != model.end()) {
        ASSERT_EQ(position->second, modelPosition->second);
      }
    } else {
      const auto position = table.find(key);
      // For an absent key the position is end, so both forms of erase must return 0, as the model
      // does.
      const std::size_t removed = op == 8 ? table.erase(position) : table.erase(key);
      ASSERT_EQ(removed, model.erase(key)) << "step " << step;
      if (removed) {
        // The same move as in the table: the last key takes the place of the erased one. If the
        // erased key is itself last, it is assigned to itself and then dropped.
        auto it = std::find(denseOrder.begin(), denseOrder.end(), key);
        *it = denseOrder.back();
        denseOrder.pop_back();
      }
    }
    ASSERT_EQ(table.size(), model.size());
    // A newly made functor must hash like the one in the table, so KeyHash may carry no state.
    ASSERT_TRUE(HoldsInvariants(table, KeyHash())) << "step " << step;
    std::size_t i = 0;
    for (const auto& [entryKey, value] : table)
      ASSERT_TRUE(entryKey == denseOrder[i++]) << "dense order, step " << step;
  }
}

TEST(HashTableDifferential, StringKeys) {
  // Up to 60 added characters give key lengths from 2 to 64, so the run reaches each length class
  // of the string hash.
  RunDifferential<std::string, Vormx::Hash<std::string>, std::hash<std::string>>(
      [](int i) { return "k" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 61), 'x'); }, 700, 4000, 1);
}

TEST(HashTableDifferential, PointerKeys) {
  // Only the addresses of the elements serve as keys. The vector is static so that the lambda can
  // use it without a capture, and it is never resized, so the addresses stay the same.
  static std::vector<long> pool(900);
  RunDifferential<const void*, Vormx::Hash<const void*>, std::hash<const void*>>(
      [](int i) -> const void* { return &pool[static_cast<std::size_t>(i)]; }, 900, 4000, 2);
}

struct RefIDModelHash {
  // Uses the raw id alone, because ids with equal raw parts are equal and std::unordered_map needs
  // equal keys to have equal hashes.
  std::size_t operator()(const VormxObjectRefID& id) const { return std::hash<std::uint64_t>()(id.GetRawID()); }
};

TEST(HashTableDifferential, ReferenceIdKeys) {
  // Each raw id has its own sequence, so "raw or sequence equal" is an equivalence here.
  static std::vector<std::uint64_t> raws = [] {
    std::vector<std::uint64_t> values;
    std::mt19937_64 random(3);
    for (int i = 0; i < 800; ++i) values.push_back(random() & ~std::uint64_t{7});
    return values;
  }();
  RunDifferential<VormxObjectRefID, Vormx::Hash<VormxObjectRefID>, RefIDModelHash>(
      [](int i) { return VormxObjectRefID(raws[static_cast<std::size_t>(i)], static_cast<std::uint32_t>(i)); }, 800,
      4000, 4);
}

// String hash whose top 4 bits are fixed and whose fingerprint takes two values: keys crowd
// into a sixteenth of the homes, so long runs, shifts near distance 14 and repeated growth
// happen on every path of insert and erase.
struct CrowdingHash {
  std::uint64_t operator()(const std::string& key) const {
    const std::uint64_t h = Vormx::Hash<std::string>()(key);
    // The mask clears the top and bottom four bits. The top becomes 0xA, so at 8 bits the homes
    // are 0xA0 to 0xAF, and one bit taken from higher up makes the fingerprint 1 or 3.
    return (std::uint64_t{0xA} << 60) | (h & 0x0FFFFFFFFFFFFFF0ull) | ((h >> 40) & 2);
  }
};

TEST(HashTableDifferential, CrowdedStringKeys) {
  // 300 possible keys on so few homes make runs collide and shift far more often than in the runs
  // above.
  RunDifferential<std::string, CrowdingHash, std::hash<std::string>>([](int i) { return "c" + std::to_string(i); }, 300,
                                                                     3000, 5);
}

TEST(HashTable, ReferenceIdsMeetByEitherField) {
  // Equality accepts either field but the hash uses only the raw id, so a shared sequence alone
  // does not lead a search to the entry.
  Vormx::HashTable<VormxObjectRefID, int> table;
  table.emplace(VormxObjectRefID(0x1000, 7), 1);
  // Same raw id, other sequence: same hash, equal.
  EXPECT_EQ(table.find(VormxObjectRefID(0x1000, 99))->second, 1);
  EXPECT_FALSE(table.emplace(VormxObjectRefID(0x1000, 8), 2).second);
  // Other raw id, same sequence: equal only when they meet in one probe run.
  EXPECT_EQ(table.find(VormxObjectRefID(0x2000, 7)), table.end());
}

}  // namespace
