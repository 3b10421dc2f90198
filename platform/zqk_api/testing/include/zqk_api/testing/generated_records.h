#pragma once
// Exchange records whose every value comes from a stream of bits: random records for tests,
// and records that a fuzz input decides. The values reach the edges: absent links and empty
// lists, numbers from a table of hard cases (zeros of both signs, the smallest and largest
// doubles, the switches between plain and exponent forms) or from raw bits, integers at their
// limits, texts with quotes, backslashes, control characters, characters beyond ASCII and
// code units that are no character at all.
#include "zqk_api/exchange_object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace zqk::testing {

class ValueBits {
public:
    virtual ~ValueBits() = default;
    virtual std::uint8_t byte() = 0;
    std::uint64_t word();  // eight bytes, low first
};

// The bytes of a buffer, then zeros: once the input is used up, every choice is the first
// one (absent, empty, zero), so a record is always finished.
class BufferBits : public ValueBits {
public:
    BufferBits(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t byte() override { return m_next < m_size ? m_data[m_next++] : 0; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_next = 0;
};

class RandomBits : public ValueBits {
public:
    explicit RandomBits(std::uint64_t seed) : m_engine(seed) {}
    std::uint8_t byte() override { return static_cast<std::uint8_t>(m_engine()); }

private:
    std::mt19937_64 m_engine;
};

struct GeneratedValues {
    // NaN and infinities among the numbers (no writer may write them).
    bool nonFiniteNumbers = false;
    // Links and lists nested deeper than this stay empty.
    int maxDepth = 4;
};

// A record of that exchange class with values from the bits; null for an unknown class.
std::shared_ptr<IExchangeObject> makeGeneratedObject(const std::wstring& className, ValueBits& bits,
                                                     const GeneratedValues& values = {});

}  // namespace zqk::testing
