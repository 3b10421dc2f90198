#pragma once
// The generator's random numbers: SplitMix64, small and the same on every platform (the
// standard distributions are not).
#include <cstddef>
#include <cstdint>

namespace ostrel::model::detail {

class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }
    std::int32_t between(std::int32_t low, std::int32_t high) {
        return low + static_cast<std::int32_t>(below(static_cast<std::size_t>(high - low) + 1));
    }
    bool chance(unsigned percent) { return next() % 100 < percent; }
    // A coordinate on a 1/64 grid, so every value is exact in a float.
    float coordinate() { return static_cast<float>(static_cast<int>(below(12801)) - 6400) / 64.0f; }
    double real() { return static_cast<double>(static_cast<std::int64_t>(next() >> 11)) / 9007199254740992.0 * 100.0; }
    std::uint16_t channel() { return static_cast<std::uint16_t>(next()); }

private:
    std::uint64_t m_state;
};

}  // namespace ostrel::model::detail
