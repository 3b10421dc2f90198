/*
 * Turns a stream of bytes into exchange records. makeGeneratedObject finds a maker by class name
 * and hands it a GeneratedSource, which the record walk asks for values, links and element counts;
 * the source answers by drawing bytes from the caller's ValueBits. The order of draws decides the
 * record, so adding, dropping or moving a draw makes the same seed or fuzz input give a different
 * one. A zero byte picks the plainest choice for links, lists, texts and integers: absent, empty
 * or 0.
 */
#include "zqk_api/testing/generated_records.h"

#include "record_walk.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <type_traits>

namespace zqk::testing {

std::uint64_t ValueBits::word() {
    std::uint64_t value = 0;
    // The cast comes before the shift because a promoted byte is an int, too narrow for shifts up
    // to 56. Bytes 01 02 followed by zeros give 0x0201.
    for (int i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(byte()) << (8 * i);
    return value;
}

namespace {

// Numbers where writers differ if they differ at all: signed zeros, the ends of the double
// range, integers near 2^53 and 2^64, and the powers of ten where the text switches between
// the plain and the exponent form.
constexpr std::array kHardNumbers = {
    0.0,
    -0.0,
    1.0,
    -1.0,
    0.5,
    0.1,
    1.0 / 3.0,
    0.30000000000000004,
    -123.456,
    3.141592653589793,
    1e-5,
    1e-6,
    1e-7,
    1.234e-6,
    9.999999999999999e-7,
    1e15,
    1e16,
    1e17,
    1e20,
    1e21,
    1e22,
    123456789012345678901.0,
    4503599627370496.0,
    9007199254740992.0,
    9007199254740994.0,
    18446744073709551616.0,
    -1.5e300,
    1e308,
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::lowest(),
    std::numeric_limits<double>::min(),
    std::numeric_limits<double>::denorm_min(),
    -std::numeric_limits<double>::denorm_min(),
    2.2250738585072009e-308,
};

constexpr std::array kNonFinite = {
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
};

class GeneratedSource {
public:
    GeneratedSource(ValueBits& bits, const GeneratedValues& values) : m_bits(bits), m_values(values) {}

    void next() {}
    bool boolean() { return (m_bits.byte() & 1) != 0; }

    template <class T>
    T integer() {
        using Number = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>;
        using N = typename Number::type;
        N number{};
        switch (m_bits.byte() % 4) {
            case 0: number = 0; break;
            case 1: number = std::numeric_limits<N>::min(); break;
            case 2: number = std::numeric_limits<N>::max(); break;
            default: number = static_cast<N>(m_bits.word()); break;
        }
        return static_cast<T>(number);
    }

    template <class T>
    T real() {
        const std::uint8_t choice = m_bits.byte();
        if (m_values.nonFiniteNumbers && choice < 8) return static_cast<T>(kNonFinite[choice % kNonFinite.size()]);
        if constexpr (std::is_same_v<T, float>) {
            // Raw bits only: a double of the table may lie beyond the float range.
            auto bits = static_cast<std::uint32_t>(m_bits.word());
            // Without its top bit the exponent field is at most 127, never the 255 that marks NaN
            // and infinity. Such floats stay below 2 in magnitude; bit 62 does the same for
            // doubles below.
            if (!m_values.nonFiniteNumbers) bits &= ~(std::uint32_t{1} << 30);  // exponent below all ones
            return std::bit_cast<float>(bits);
        } else {
            // 160 of the 256 choices lead to the table, less the first 8 when non-finite numbers
            // are on; the rest use raw bits.
            if (choice < 160) return kHardNumbers[m_bits.byte() % kHardNumbers.size()];
            std::uint64_t bits = m_bits.word();
            if (!m_values.nonFiniteNumbers) bits &= ~(std::uint64_t{1} << 62);
            return std::bit_cast<double>(bits);
        }
    }

    double coordinate(std::size_t) { return real<double>(); }

    std::wstring text() {
        std::wstring text(m_bits.byte() % 9, L' ');
        for (wchar_t& c : text) c = character();
        return text;
    }

    // The depth test comes first, so a link at the limit draws no byte. Below it, three byte
    // values in four give a record.
    bool link(int depth) { return depth < m_values.maxDepth && m_bits.byte() % 4 != 0; }
    std::size_t count(int depth, std::size_t) { return depth < m_values.maxDepth ? m_bits.byte() % 4 : 0; }
    int patternKind() { return 2 + m_bits.byte() % 3; }
    bool holeRecord() { return boolean(); }
    std::pair<std::int32_t, std::int32_t> unitComponent() {
        const auto dimension = integer<std::int32_t>();
        return {dimension, integer<std::int32_t>()};
    }

private:
    wchar_t character() {
        const std::uint8_t kind = m_bits.byte();
        const std::uint32_t pick = m_bits.byte();
        switch (kind % 8) {
            case 0: return static_cast<wchar_t>(0x20 + pick % 95);                    // printable ASCII
            // A remainder of 32 stands for DEL, the control character outside 0 to 31: pick 31
            // gives 0x1F, pick 32 gives 0x7F.
            case 1: return static_cast<wchar_t>(pick % 33 == 32 ? 0x7F : pick % 32);  // control characters
            case 2: return L"\"\\/"[pick % 3];
            case 3: return static_cast<wchar_t>(0x80 + pick % 128);  // Latin-1 beyond ASCII
            case 4:
                return static_cast<wchar_t>(0x100 + (m_bits.word() % 0xFF00));  // the rest of the BMP, surrogates too
            // Reaches 0x10FFFF, the last code point, so this case and the next need a wchar_t
            // wider than 16 bits.
            case 5: return static_cast<wchar_t>(0x10000 + (m_bits.word() % 0x100000));  // beyond the BMP
            case 6: return static_cast<wchar_t>(pick % 2 ? 0x110000 + pick : -1);       // no character at all
            default: return static_cast<wchar_t>(L'a' + pick % 26);
        }
    }

    ValueBits& m_bits;
    GeneratedValues m_values;
};

const std::map<std::wstring, detail::ExchangeMaker<GeneratedSource>>& makers() {
    static const auto all = detail::exchangeMakers<GeneratedSource>();
    return all;
}

}  // namespace

std::shared_ptr<IExchangeObject> makeGeneratedObject(const std::wstring& className, ValueBits& bits,
                                                     const GeneratedValues& values) {
    auto it = makers().find(className);
    if (it == makers().end()) return nullptr;
    // The source keeps a reference to the bits, so a second call with the same stream goes on
    // where this one stopped.
    GeneratedSource source(bits, values);
    return it->second(source);
}

}  // namespace zqk::testing
