#pragma once
#include "zqk_api/enums/unit_enums.h"

namespace zqk {

// The factor that turns a length given in `from` into the same length in `to` (inch to
// millimetre: 25.4), from the sizes of the length units 2 (nanometre) to 13 (micro-inch). 1 when
// either unit is 0, 1 (no unit of its own) or no length unit at all.
double unitsScale(ELengthUnitType from, ELengthUnitType to);

}  // namespace zqk
