/*
 * Converts unit enums to text and back. One pair of templates, toText and fromText, serves the
 * four unit types, each call passing the table of names that applies. Length units have names;
 * mass, time and temperature units pass an empty table and so travel as decimal numbers. Zero is
 * written as "none", and zero is also what reading gives for text it cannot use.
 */
#include "zqk_api/exc/exc_enums.h"

#include <array>
#include <string>

namespace zqk {
namespace {

struct UnitName {
    std::int32_t value;
    const wchar_t* name;
};

// These names are both written and matched on reading, exactly and with case, so changing one
// makes text written earlier read as 0.
constexpr std::array<UnitName, 13> kLengthNames{{{1, L"unit"},
                                                 {2, L"nanometre"},
                                                 {3, L"micrometre"},
                                                 {4, L"millimetre"},
                                                 {5, L"centimetre"},
                                                 {6, L"decimetre"},
                                                 {7, L"metre"},
                                                 {8, L"inch"},
                                                 {9, L"foot"},
                                                 {10, L"mile"},
                                                 {11, L"kilometre"},
                                                 {12, L"milli-inch"},
                                                 {13, L"micro-inch"}}};

template <class E, std::size_t N>
std::wstring toText(E unit, const std::array<UnitName, N>& names) {
    const auto value = static_cast<std::int32_t>(unit);
    if (value == 0) return L"none";
    for (const auto& entry : names) {
        if (entry.value == value) return entry.name;
    }
    // A value without a name is still written, as its number: mass unit 3 gives "3".
    return std::to_wstring(value);
}

template <class E, std::size_t N>
E fromText(std::wstring_view text, const std::array<UnitName, N>& names) {
    // "none" is in no table; it falls through to the digit check below, where its first letter
    // gives 0.
    for (const auto& entry : names) {
        if (text == entry.name) return static_cast<E>(entry.value);
    }
    // A decimal number of the enum's range (digits only, no sign or blanks).
    if (text.empty() || text.size() > 9) return static_cast<E>(0);
    // At most nine digits get here, so the largest value, 999999999, fits in 32 bits and the sum
    // cannot overflow. Leading zeros are accepted: "004" gives 4, for lengths the same as
    // "millimetre".
    std::int32_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return static_cast<E>(0);
        value = value * 10 + (c - L'0');
    }
    // Keeps a number outside First to Last from becoming an enum value.
    if (value < static_cast<std::int32_t>(E::First) || value > static_cast<std::int32_t>(E::Last)) {
        return static_cast<E>(0);
    }
    return static_cast<E>(value);
}

constexpr std::array<UnitName, 0> kNoNames{};

}  // namespace

std::wstring enumToString(ELengthUnitType unit) { return toText(unit, kLengthNames); }
std::wstring enumToString(EMassUnitType unit) { return toText(unit, kNoNames); }
std::wstring enumToString(ETimeUnitType unit) { return toText(unit, kNoNames); }
std::wstring enumToString(ETemperatureUnitType unit) { return toText(unit, kNoNames); }

template <>
ELengthUnitType enumFromString<ELengthUnitType>(std::wstring_view text) {
    return fromText<ELengthUnitType>(text, kLengthNames);
}
template <>
EMassUnitType enumFromString<EMassUnitType>(std::wstring_view text) {
    return fromText<EMassUnitType>(text, kNoNames);
}
template <>
ETimeUnitType enumFromString<ETimeUnitType>(std::wstring_view text) {
    return fromText<ETimeUnitType>(text, kNoNames);
}
template <>
ETemperatureUnitType enumFromString<ETemperatureUnitType>(std::wstring_view text) {
    return fromText<ETemperatureUnitType>(text, kNoNames);
}

}  // namespace zqk
