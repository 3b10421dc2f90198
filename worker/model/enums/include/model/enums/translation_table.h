#pragma once

// The constant-table machinery behind the enum translations: a list of number pairs,
// always written with the exchange-API value first and the engine value second, is turned
// into an ordered map keyed by one side, with a default for every key it does not hold.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <ranges>

namespace zqk::enums {

struct ValuePair {
    std::int32_t zqkValue;
    std::int32_t engineValue;
};

// Which side of each pair is the key; the other side is the value returned.
enum class Direction {
    IntoEngine,  // keyed by the exchange-API value
    IntoZqk,     // keyed by the engine value
};

// The pairs (k, k + engineShift) for k from firstZqk to lastZqk: an identity list when the
// shift is 0, and the lists of the tables whose two sides count from different origins.
template <std::int32_t firstZqk, std::int32_t lastZqk, std::int32_t engineShift = 0>
constexpr std::array<ValuePair, static_cast<std::size_t>(lastZqk - firstZqk + 1)> shiftedPairs() {
    static_assert(lastZqk >= firstZqk);
    std::array<ValuePair, static_cast<std::size_t>(lastZqk - firstZqk + 1)> pairs{};
    for (std::int32_t k = firstZqk; k <= lastZqk; ++k) {
        pairs[static_cast<std::size_t>(k - firstZqk)] = ValuePair{k, k + engineShift};
    }
    return pairs;
}

// Built once (the translation functions hold it in a function-local static, whose
// initialisation is thread-safe and is retried from scratch when a build throws), then only
// read: lookups take no lock and allocate nothing.
template <class Key>
class TranslationTable {
public:
    template <std::ranges::input_range Pairs>
    TranslationTable(const Pairs& pairs, Direction direction, std::int32_t defaultValue) : m_default(defaultValue) {
        for (const ValuePair& pair : pairs) {
            const std::int32_t key = direction == Direction::IntoEngine ? pair.zqkValue : pair.engineValue;
            const std::int32_t value = direction == Direction::IntoEngine ? pair.engineValue : pair.zqkValue;
            // A key listed twice keeps its first value.
            m_values.try_emplace(static_cast<Key>(key), value);
        }
    }

    std::int32_t lookup(Key key) const noexcept {
        const auto found = m_values.find(key);
        return found == m_values.end() ? m_default : found->second;
    }

    std::size_t size() const noexcept { return m_values.size(); }

private:
    std::map<Key, std::int32_t> m_values;
    std::int32_t m_default;
};

}  // namespace zqk::enums
