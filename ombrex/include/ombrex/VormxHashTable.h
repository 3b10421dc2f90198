#pragma once
// Vormx::HashTable: the module's associative container. Open addressing with robin-hood
// linear probing; entries live densely in insertion order (an erase moves the last entry
// into the hole) and a compact array of 5-byte bucket records maps hashes to entries.
// With V = void it is a set of keys. No lock: owners synchronise.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ombrex/VormxHash.h"
#include "ombrex/VormxReportError.h"

namespace Vormx {

inline constexpr const char* kHashTableSizeOverflowText = "HashTable size overflow!";
inline constexpr const char* kDistanceOverflowText = "[InsertMetadata] Distance overflow!";

namespace detail {

#pragma pack(push, 1)
struct HashBucket {
  std::uint32_t index;  // position in the entries; 0xFFFFFFFF when empty
  std::uint8_t info;    // 16 × probe distance + fingerprint; 0 when empty
};
#pragma pack(pop)
static_assert(sizeof(HashBucket) == 5, "a bucket record is 5 bytes");

template <class K, class V>
struct HashEntryOf {
  using type = std::pair<K, V>;
  static const K& Key(const type& entry) noexcept { return entry.first; }
};
template <class K>
struct HashEntryOf<K, void> {
  using type = K;
  static const K& Key(const type& entry) noexcept { return entry; }
};

}  // namespace detail

template <class K, class V, class H = Hash<K, void>, class Eq = std::equal_to<K>, unsigned MaxLoadPercent = 80>
class HashTable {
  using EntryTraits = detail::HashEntryOf<K, V>;

 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = typename EntryTraits::type;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;
  using Bucket = detail::HashBucket;

  static constexpr std::uint32_t kEmptyIndex = 0xFFFFFFFFu;
  static constexpr std::uint8_t kInitialBits = 8;
  static constexpr unsigned kExtraBuckets = 16;
  static constexpr unsigned kMaxInfo = 240;    // above: probe distance 15, an overflow
  static constexpr unsigned kNearBuckets = 4;  // buckets whose infos a probe tests at once

  explicit HashTable(H hash = H(), Eq equal = Eq()) : m_hash(std::move(hash)), m_equal(std::move(equal)) {
    _Rebuild(kInitialBits);
  }
  HashTable(const HashTable& other)
      : m_hash(other.m_hash),
        m_equal(other.m_equal),
        m_bits(other.m_bits),
        m_entries(other.m_entries),
        m_hashes(other.m_hashes),
        m_buckets(other.m_buckets) {}
  // The source is left empty and usable.
  HashTable(HashTable&& other) noexcept
      : m_hash(other.m_hash),
        m_equal(other.m_equal),
        m_bits(std::exchange(other.m_bits, kInitialBits)),
        m_entries(std::move(other.m_entries)),
        m_hashes(std::move(other.m_hashes)),
        m_buckets(std::move(other.m_buckets)) {
    other.m_entries.clear();
    other.m_hashes.clear();
    other.m_buckets.clear();  // rebuilt by the next insertion
  }
  HashTable& operator=(const HashTable& other) {
    if (this != &other) {
      HashTable copy(other);
      swap(copy);
    }
    return *this;
  }
  HashTable& operator=(HashTable&& other) noexcept {
    if (this != &other) {
      HashTable taken(std::move(other));
      swap(taken);
    }
    return *this;
  }
  ~HashTable() = default;  // entries are destroyed in dense order

  void swap(HashTable& other) noexcept {
    using std::swap;
    swap(m_hash, other.m_hash);
    swap(m_equal, other.m_equal);
    swap(m_bits, other.m_bits);
    m_entries.swap(other.m_entries);
    m_hashes.swap(other.m_hashes);
    m_buckets.swap(other.m_buckets);
  }

  std::size_t size() const noexcept { return m_entries.size(); }
  bool empty() const noexcept { return m_entries.empty(); }
  iterator begin() noexcept { return m_entries.begin(); }
  iterator end() noexcept { return m_entries.end(); }
  const_iterator begin() const noexcept { return m_entries.begin(); }
  const_iterator end() const noexcept { return m_entries.end(); }

  // Destroys the entries in dense order and leaves the table empty and usable, with
  // 2^bits + 16 empty buckets.
  void clear() {
    m_entries.clear();
    m_hashes.clear();
    m_buckets.assign(_BucketCount(m_bits), Bucket{kEmptyIndex, 0});
  }

  iterator find(const K& key) { return begin() + _Find(key); }
  const_iterator find(const K& key) const { return begin() + _Find(key); }
  bool contains(const K& key) const { return _Find(key) != m_entries.size(); }

  // (position, inserted); an existing key keeps its value. (end, false) when the table
  // refused the key after a report.
  template <class KeyArg, class... ValueArgs>
  std::pair<iterator, bool> emplace(KeyArg&& key, ValueArgs&&... value) {
    const auto [index, inserted] = _Insert(std::forward<KeyArg>(key), std::forward<ValueArgs>(value)...);
    return {begin() + index, inserted};
  }
  template <class KeyArg, class U = V, std::enable_if_t<std::is_void_v<U>, int> = 0>
  std::pair<iterator, bool> insert(KeyArg&& key) {
    return emplace(std::forward<KeyArg>(key));
  }
  // The value of the entry with that key: the existing one, or that of a new entry built
  // from `value`. When the table refused the key (after a report), the last entry's value.
  template <class KeyArg, class... ValueArgs, class U = V, std::enable_if_t<!std::is_void_v<U>, int> = 0>
  U& try_emplace(KeyArg&& key, ValueArgs&&... value) {
    const auto [index, inserted] = _Insert(std::forward<KeyArg>(key), std::forward<ValueArgs>(value)...);
    (void)inserted;
    return m_entries[index < m_entries.size() ? index : m_entries.size() - 1].second;
  }

  // 1 when the entry at `position` was removed; 0 for end or a position whose bucket is
  // not found.
  std::size_t erase(const_iterator position) {
    const std::size_t i = static_cast<std::size_t>(position - m_entries.cbegin());
    if (i >= m_entries.size() || m_buckets.empty()) return 0;
    std::uint64_t h = m_hashes[i];
    std::size_t b = _Home(h);
    unsigned info = _Fingerprint(h);
    while (info < m_buckets[b].info) {
      ++b;
      info += 16;
    }
    while (m_buckets[b].index != i) {
      info += 16;
      ++b;
      if (m_buckets[b].info != info) return _EraseBucket(kNoBucket);
    }
    return _EraseBucket(m_buckets[b].info == info ? b : kNoBucket);
  }
  std::size_t erase(iterator position) { return erase(const_iterator(position)); }
  // 1 when the key was present and removed.
  std::size_t erase(const K& key) { return _EraseBucket(_FindBucket(key)); }

  // Read-only view of the layout, for checks of the table's invariants.
  std::uint8_t GetBits() const noexcept { return m_bits; }
  std::size_t GetBucketCount() const noexcept { return m_buckets.size(); }
  Bucket GetBucket(std::size_t b) const noexcept { return m_buckets[b]; }
  const std::vector<std::uint64_t>& GetHashes() const noexcept { return m_hashes; }
  std::size_t GetEntriesCapacity() const noexcept { return m_entries.capacity(); }

 private:
  static constexpr std::size_t kNoBucket = static_cast<std::size_t>(-1);

  static std::size_t _BucketCount(unsigned bits) noexcept { return (std::size_t{1} << bits) + kExtraBuckets; }
  std::size_t _Home(std::uint64_t h) const noexcept { return static_cast<std::size_t>(h >> (64 - m_bits)); }
  static std::size_t _HomeAt(std::uint64_t h, unsigned bits) noexcept {
    return static_cast<std::size_t>(h >> (64 - bits));
  }
  static unsigned _Fingerprint(std::uint64_t h) noexcept { return static_cast<unsigned>((h & 0x0E) | 1); }
  static bool _IsEmpty(const Bucket& bucket) noexcept { return bucket.index == kEmptyIndex && bucket.info == 0; }

  // Where a search stopped: the bucket holding the key and the key's entry position, or the
  // bucket and probing info at which the key would be placed and kEmptyIndex.
  struct ProbeStop {
    std::size_t bucket;
    unsigned info;
    std::uint32_t index;
  };

  // Which of kNearBuckets buckets from `first` hold an info not greater than, and which
  // one equal to, the probing info there (`info` + 16 per bucket). Bit 5 × d stands for
  // bucket first + d, so the lowest set bit is the byte offset of its bucket.
  struct NearInfos {
    unsigned notGreater;
    unsigned equal;
  };
  static NearInfos _TestNear(const Bucket* first, unsigned info) noexcept {
    static_assert(kNearBuckets == 4, "four infos are tested");
#if defined(__SSE2__)
    // One load holds the four infos, at bytes 0, 5, 10 and 15. The four probing infos are
    // the bytes of one 32-bit word repeated, so those bytes get them in order; a probe
    // starts a group at distance 12 at most, so no byte carries into the next.
    const auto* infoBytes = reinterpret_cast<const unsigned char*>(first) + offsetof(Bucket, info);
    const __m128i infos = _mm_loadu_si128(reinterpret_cast<const __m128i*>(infoBytes));
    const __m128i probing = _mm_set1_epi32(static_cast<int>(info * 0x01010101u + 0x30201000u));
    const __m128i excess = _mm_subs_epu8(infos, probing);  // 0 where the info is not greater
    const auto mask = [](__m128i bytes) { return static_cast<unsigned>(_mm_movemask_epi8(bytes)) & 0x8421u; };
    return {mask(_mm_cmpeq_epi8(excess, _mm_setzero_si128())), mask(_mm_cmpeq_epi8(infos, probing))};
#else
    NearInfos tested{0, 0};
    for (unsigned d = 0; d < kNearBuckets; ++d) {
      tested.notGreater |= unsigned{first[d].info <= info + 16 * d} << (5 * d);
      tested.equal |= unsigned{first[d].info == info + 16 * d} << (5 * d);
    }
    return tested;
#endif
  }

  // Steps 2 and 3 of a lookup from the home bucket and fingerprint of `h`. A run holds
  // first the records whose info is greater than the probing info, then the equal ones,
  // then the smaller ones, so step 2 finds its stop kNearBuckets buckets at a time, without
  // a branch on each info: that branch is mispredicted whenever a key is not at home, and
  // one that waits for a cache miss keeps the processor from overlapping the lookups that
  // follow. No info is above 239, so at most 15 buckets from home are read.
  ProbeStop _Probe(std::uint64_t h, const K& key) const {
    const Bucket* const buckets = m_buckets.data();
    const value_type* const entries = m_entries.data();
    std::size_t b = _Home(h);
    unsigned info = _Fingerprint(h);
    for (;; b += kNearBuckets, info += 16 * kNearBuckets) {
      const NearInfos tested = _TestNear(buckets + b, info);
      if (tested.notGreater == 0) continue;
      const unsigned offset = static_cast<unsigned>(__builtin_ctz(tested.notGreater));
      const unsigned distance = offset / 5;
      b += distance;
      info += 16 * distance;
      if (((tested.equal >> offset) & 1) == 0) return {b, info, kEmptyIndex};
      const std::uint32_t index = buckets[b].index;
      // Keys are compared only where distance and fingerprint both match.
      if (m_equal(EntryTraits::Key(entries[index]), key)) [[likely]]
        return {b, info, index};
      break;
    }
    // Another key with the same fingerprint: step 3 goes on behind it.
    for (++b, info += 16; info == buckets[b].info; ++b, info += 16) {
      const std::uint32_t index = buckets[b].index;
      if (m_equal(EntryTraits::Key(entries[index]), key)) return {b, info, index};
    }
    return {b, info, kEmptyIndex};
  }

  // Entry position of the key, or size() (the hash functor is not called on an empty table).
  // Most keys are found in the first of the buckets nearest home whose info equals the
  // probing info: the one the probe would compare first. Only the others take the probe.
  std::size_t _Find(const K& key) const {
    const std::size_t size = m_entries.size();
    if (size == 0) [[unlikely]]
      return size;
    const std::uint64_t h = m_hash(key);
    const Bucket* const home = m_buckets.data() + _Home(h);
    const unsigned equal = _TestNear(home, _Fingerprint(h)).equal;
    if (equal != 0) [[likely]] {
      std::uint32_t index;
      const auto offset = static_cast<std::size_t>(__builtin_ctz(equal));  // 5 × distance
      std::memcpy(&index, reinterpret_cast<const unsigned char*>(home) + offset, sizeof index);
      if (m_equal(EntryTraits::Key(m_entries[index]), key)) [[likely]]
        return index;
    }
    const std::uint32_t index = _Probe(h, key).index;
    return index == kEmptyIndex ? size : index;
  }

  std::size_t _FindBucket(const K& key) const {
    if (m_entries.empty()) return kNoBucket;
    const ProbeStop stop = _Probe(m_hash(key), key);
    return stop.index == kEmptyIndex ? kNoBucket : stop.bucket;
  }

  // (entry position, inserted); position size() when refused.
  template <class KeyArg, class... ValueArgs>
  std::pair<std::size_t, bool> _Insert(KeyArg&& key, ValueArgs&&... value) {
    if (m_buckets.empty()) _Rebuild(m_bits);  // a moved-from table
    for (;;) {
      if ((std::uint64_t{1} << m_bits) * MaxLoadPercent < std::uint64_t{m_entries.size()} * 100) {
        if (!_Grow()) return {m_entries.size(), false};
      }
      const std::uint64_t h = m_hash(static_cast<const K&>(key));
      const ProbeStop stop = _Probe(h, static_cast<const K&>(key));
      if (stop.index != kEmptyIndex) return {stop.index, false};
      std::size_t b = stop.bucket;
      const unsigned info = stop.info;
      // The new record, or a record the shift would carry, would land at distance 15:
      // grow first, so that nothing changes before the table knows the key fits.
      const std::size_t overflowHome = _OverflowingHome(b, info, h);
      if (overflowHome != kNoBucket) {
        if (!_GrowthCanSeparate(overflowHome, h)) {
          ReportOverflowError(kDistanceOverflowText);
          return {m_entries.size(), false};
        }
        if (!_Grow()) return {m_entries.size(), false};
        continue;  // hashed again under the new bits
      }
      const std::size_t n = m_entries.size();
      m_hashes.push_back(h);
      try {
        _AppendEntry(std::forward<KeyArg>(key), std::forward<ValueArgs>(value)...);
      } catch (...) {
        m_hashes.pop_back();  // a throwing key or value constructor leaves nothing behind
        throw;
      }
      Bucket carried{static_cast<std::uint32_t>(n), static_cast<std::uint8_t>(info)};
      while (!_IsEmpty(m_buckets[b])) {
        std::swap(carried, m_buckets[b]);
        carried.info = static_cast<std::uint8_t>(carried.info + 16);
        ++b;
      }
      m_buckets[b] = carried;
      return {n, true};
    }
  }

  // The home bucket of the record that would pass distance 14 when a record with `info`
  // goes into bucket `b` and the run behind it shifts one bucket on; kNoBucket when all fit.
  std::size_t _OverflowingHome(std::size_t b, unsigned info, std::uint64_t h) const noexcept {
    if (info > kMaxInfo) return _Home(h);
    for (; !_IsEmpty(m_buckets[b]); ++b) {
      const unsigned shifted = m_buckets[b].info + 16u;
      if (shifted > kMaxInfo) return b - (m_buckets[b].info >> 4);
    }
    return kNoBucket;
  }

  // Growth can help only when some record of the 15 buckets from `home` differs from the
  // new key in the top 31 bits of its hash: 16 keys that agree there share a home at every
  // size the table can take.
  bool _GrowthCanSeparate(std::size_t home, std::uint64_t h) const noexcept {
    const std::uint64_t top = h >> 33;
    for (std::size_t b = home; b < home + 15; ++b) {
      if (!_IsEmpty(m_buckets[b]) && (m_hashes[m_buckets[b].index] >> 33) != top) return true;
    }
    return false;
  }

  template <class KeyArg, class... ValueArgs>
  void _AppendEntry(KeyArg&& key, ValueArgs&&... value) {
    if constexpr (std::is_void_v<V>) {
      static_assert(sizeof...(ValueArgs) == 0, "a set takes keys only");
      m_entries.emplace_back(std::forward<KeyArg>(key));
    } else {
      m_entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<KeyArg>(key)),
                             std::forward_as_tuple(std::forward<ValueArgs>(value)...));
    }
  }

  // Doubles the home buckets (at least 2^8); refused, after a report, at 32 bits or when
  // the entries cannot all be placed again. Nothing changes when refused.
  bool _Grow() {
    const unsigned bits = std::max<unsigned>(m_bits + 1u, kInitialBits);
    if (bits >= 32) {
      ReportOverflowError(kHashTableSizeOverflowText);
      return false;
    }
    return _Rebuild(bits);
  }

  bool _Rebuild(unsigned bits) {
    const std::size_t count = _BucketCount(bits);
    if (m_entries.capacity() < count) m_entries.reserve(count);
    if (m_hashes.capacity() < count) m_hashes.reserve(count);
    std::vector<Bucket> buckets(count, Bucket{kEmptyIndex, 0});
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
      const std::uint64_t h = m_hashes[i];
      std::size_t b = _HomeAt(h, bits);
      unsigned info = _Fingerprint(h);
      while (info <= buckets[b].info) {  // equal infos are skipped too: dense order is kept
        ++b;
        info += 16;
      }
      Bucket carried{static_cast<std::uint32_t>(i), 0};
      bool placed = false;
      while (info < kMaxInfo) {
        carried.info = static_cast<std::uint8_t>(info);
        if (_IsEmpty(buckets[b])) {
          buckets[b] = carried;
          placed = true;
          break;
        }
        if (buckets[b].info < info) {
          std::swap(carried, buckets[b]);
          info = carried.info;
        }
        ++b;
        info += 16;
      }
      if (!placed) {
        ReportOverflowError(kDistanceOverflowText);
        return false;
      }
    }
    m_bits = static_cast<std::uint8_t>(bits);
    m_buckets.swap(buckets);
    return true;
  }

  std::size_t _EraseBucket(std::size_t b) {
    if (b == kNoBucket || _IsEmpty(m_buckets[b])) return 0;
    const std::size_t i = m_buckets[b].index;
    // Backward shift of the records behind that are not in their home bucket.
    while (m_buckets[b + 1].info >= 16) {
      m_buckets[b] = Bucket{m_buckets[b + 1].index, static_cast<std::uint8_t>(m_buckets[b + 1].info - 16)};
      ++b;
    }
    m_buckets[b] = Bucket{kEmptyIndex, 0};
    // The last entry fills the hole; its bucket learns the new position.
    const std::size_t last = m_entries.size() - 1;
    if (i < last) {
      m_entries[i] = std::move(m_entries[last]);
      m_hashes[i] = m_hashes[last];
      std::size_t home = _Home(m_hashes[i]);
      for (std::size_t probe = home; probe < home + 15; ++probe) {
        if (m_buckets[probe].index == last) {
          m_buckets[probe].index = static_cast<std::uint32_t>(i);
          break;
        }
      }
    }
    m_entries.pop_back();
    m_hashes.pop_back();
    return 1;
  }

  H m_hash;
  Eq m_equal;
  std::uint8_t m_bits = kInitialBits;
  std::vector<value_type> m_entries;
  std::vector<std::uint64_t> m_hashes;
  std::vector<Bucket> m_buckets;
};

}  // namespace Vormx
