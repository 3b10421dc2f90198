#pragma once

// Length unit codes of the older engine API.
// Engine-side numbers; the stand-in engine and the translation tables share them.

#include <cstdint>

enum class QOBIUnitValue : std::int32_t {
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
