#pragma once

// Length units of the older engine API, both ways.
// Each function owns a constant table built on its first call; unlisted values give
// the table's default, never an error.

#include <cstdint>

#include "zqk_api/enums/unit_enums.h"
#include "ostrel/enums/legacy_unit_value.h"

namespace zqk {

// 1 to 13 unchanged; any other value gives 0.
QOBIUnitValue toQOBIUnitValue(ELengthUnitType value);

// 1 to 13 unchanged; any other value gives 0.
ELengthUnitType fromQOBIUnitValue(QOBIUnitValue value);

}  // namespace zqk
