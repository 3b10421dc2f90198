#pragma once

// Unit codes of lengths, masses, times and temperatures.
// Only the numbers are fixed: they are what the enum translation tables accept,
// and they travel unchanged in the exchange records and their JSON form.

#include <cstdint>

namespace zqk {

enum class ELengthUnitType : std::int32_t {
    // 1 is a unit without a name of its own.
    First = 1,
    Nanometre = 2,
    Micrometre = 3,
    Millimetre = 4,
    Centimetre = 5,
    Decimetre = 6,
    Metre = 7,
    Inch = 8,
    Foot = 9,
    Mile = 10,
    Kilometre = 11,
    MilliInch = 12,
    MicroInch = 13,
    Last = MicroInch,
};

enum class EMassUnitType : std::int32_t {
    First = 1,
    Last = 10,
};

enum class ETimeUnitType : std::int32_t {
    First = 1,
    Last = 8,
};

enum class ETemperatureUnitType : std::int32_t {
    First = 1,
    Last = 4,
};

}  // namespace zqk
