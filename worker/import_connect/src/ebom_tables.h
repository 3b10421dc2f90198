#pragma once
// The E-BOM's fixed texts as exchange codes.
#include <string_view>

#include "zqk_api/enums/unit_enums.h"
#include "zqk_api/exc/misc.h"

namespace zqk::ostrel::connect {

// The Root's Unit text ("MILLIMETER", "INCH" ...), compared exactly; any other text gives 0.
ELengthUnitType lengthUnitOf(std::string_view unitText);

// A Param's ValueType text, "0" to "5"; any other text gives 0.
ExcMiscProperty::EType miscPropertyTypeOf(std::string_view valueTypeText);

}  // namespace zqk::ostrel::connect
