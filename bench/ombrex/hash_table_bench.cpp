// Find, insert and erase with string keys (8 to 64 bytes) and pointer keys, for
// Vormx::HashTable beside std::unordered_map, boost::unordered_flat_map and
// absl::flat_hash_map, each with its own default hash for the other three.
#include <absl/container/flat_hash_map.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/unordered/unordered_flat_map.hpp>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "ombrex/VormxHashTable.h"

namespace {

// Times find, insert and erase on four hash maps through the same three templates, which need only
// emplace, find and erase by key. Keys supplies a cached key vector, Fill maps each key to its
// index, and ZQK_HASH_BENCH registers an operation for the four maps with 1000 and 100000 entries.
// The keys are made before the timed loops start.
template <class K>
using VormxMap = Vormx::HashTable<K, int, Vormx::Hash<K, void>, std::equal_to<K>, 80>;
template <class K>
using StdMap = std::unordered_map<K, int>;
template <class K>
using BoostMap = boost::unordered_flat_map<K, int>;
template <class K>
using AbslMap = absl::flat_hash_map<K, int>;

std::vector<std::string> StringKeys(std::size_t count) {
  std::mt19937_64 random(42);
  std::uniform_int_distribution<int> length(8, 64), letter('a', 'z');
  std::vector<std::string> keys;
  keys.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string key(static_cast<std::size_t>(length(random)), ' ');
    for (char& c : key) c = static_cast<char>(letter(random));
    // The random part holds only letters, so the appended index alone tells keys apart. It adds up
    // to 5 characters: 64 letters and index 99999 make 69.
    keys.push_back(std::move(key) + std::to_string(i));  // unique
  }
  return keys;
}

// Addresses of separately allocated objects, as the module's emitter keys are.
std::vector<const void*> PointerKeys(std::size_t count) {
  // Static so that the objects outlive the maps holding their addresses; a smaller count reuses
  // the first ones.
  static std::vector<std::unique_ptr<long>> objects;
  while (objects.size() < count) objects.push_back(std::make_unique<long>(0));
  std::vector<const void*> keys;
  for (std::size_t i = 0; i < count; ++i) keys.push_back(objects[i].get());
  std::shuffle(keys.begin(), keys.end(), std::mt19937_64(7));
  return keys;
}

template <class K>
const std::vector<K>& Keys(std::size_t count) {
  static std::vector<K> keys;
  // The vector holds one count at a time for each key type, so going from 1000 to 100000 and back
  // builds the keys anew, and a reference returned earlier then sees the new contents.
  if (keys.size() != count) {
    if constexpr (std::is_same_v<K, std::string>)
      keys = StringKeys(count);
    else
      keys = PointerKeys(count);
  }
  return keys;
}

template <class Map, class K>
void Fill(Map& map, const std::vector<K>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) map.emplace(keys[i], static_cast<int>(i));
}

template <class Map, class K>
void BM_Find(benchmark::State& state) {
  const auto& keys = Keys<K>(static_cast<std::size_t>(state.range(0)));
  Map map;
  Fill(map, keys);
  std::vector<K> lookups = keys;
  // Looking up in another order than insertion keeps node-based maps from walking their nodes in
  // the order they were allocated. The lookups are still a permutation of keys, so each find
  // succeeds and can be dereferenced without comparing with end().
  std::shuffle(lookups.begin(), lookups.end(), std::mt19937_64(1));
  for (auto _ : state) {
    long sum = 0;
    for (const K& key : lookups) sum += map.find(key)->second;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(lookups.size()));
}

template <class Map, class K>
void BM_Insert(benchmark::State& state) {
  const auto& keys = Keys<K>(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // Starts empty with no reserve, so the time covers growth and rehashing as well as the map's
    // destruction at the end of each pass.
    Map map;
    Fill(map, keys);
    benchmark::DoNotOptimize(map);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(keys.size()));
}

template <class Map, class K>
void BM_Erase(benchmark::State& state) {
  const auto& keys = Keys<K>(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    // Erasing empties the map, so each pass needs a fresh full one. Filling it is kept out of the
    // time, while destroying the emptied map is in it.
    Map map;
    Fill(map, keys);
    state.ResumeTiming();
    for (const K& key : keys) map.erase(key);
    benchmark::DoNotOptimize(map);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(keys.size()));
}

// #Op and #Label become text, so ZQK_HASH_BENCH(BM_Find, StringKey, string) registers names such
// as Vormx/BM_Find/string, to which the library adds /1000 or /100000.
#define ZQK_HASH_BENCH(Op, K, Label)                                                             \
  BENCHMARK_TEMPLATE(Op, VormxMap<K>, K)->Name("Vormx/" #Op "/" #Label)->Arg(1000)->Arg(100000); \
  BENCHMARK_TEMPLATE(Op, StdMap<K>, K)->Name("Std/" #Op "/" #Label)->Arg(1000)->Arg(100000);     \
  BENCHMARK_TEMPLATE(Op, BoostMap<K>, K)->Name("Boost/" #Op "/" #Label)->Arg(1000)->Arg(100000); \
  BENCHMARK_TEMPLATE(Op, AbslMap<K>, K)->Name("Absl/" #Op "/" #Label)->Arg(1000)->Arg(100000)

using StringKey = std::string;
using PointerKey = const void*;
ZQK_HASH_BENCH(BM_Find, StringKey, string);
ZQK_HASH_BENCH(BM_Find, PointerKey, pointer);
ZQK_HASH_BENCH(BM_Insert, StringKey, string);
ZQK_HASH_BENCH(BM_Insert, PointerKey, pointer);
ZQK_HASH_BENCH(BM_Erase, StringKey, string);
ZQK_HASH_BENCH(BM_Erase, PointerKey, pointer);

}  // namespace
