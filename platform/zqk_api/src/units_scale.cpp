/*
 * Gives the factor that turns a length in one unit into the same length in another, going through
 * millimetres per unit: from inches to centimetres it is 25.4 / 10 = 2.54.
 */
#include "zqk_api/units_scale.h"

#include <optional>

namespace zqk {
namespace {

// Millimetres per unit; none for a value that names no size.
std::optional<double> millimetresPer(ELengthUnitType unit) {
    switch (unit) {
        case ELengthUnitType::Nanometre: return 1e-6;
        case ELengthUnitType::Micrometre: return 1e-3;
        case ELengthUnitType::Millimetre: return 1.0;
        case ELengthUnitType::Centimetre: return 10.0;
        case ELengthUnitType::Decimetre: return 100.0;
        case ELengthUnitType::Metre: return 1000.0;
        case ELengthUnitType::Inch: return 25.4;
        case ELengthUnitType::Foot: return 304.8;
        case ELengthUnitType::Mile: return 1609344.0;
        case ELengthUnitType::Kilometre: return 1e6;
        case ELengthUnitType::MilliInch: return 0.0254;
        case ELengthUnitType::MicroInch: return 0.0000254;
        default: return std::nullopt;
    }
}

}  // namespace

double unitsScale(ELengthUnitType from, ELengthUnitType to) {
    const std::optional<double> fromSize = millimetresPer(from);
    const std::optional<double> toSize = millimetresPer(to);
    // A unit outside the table on either side gives 1.0, so from the result alone a caller can't
    // tell it from two equal units.
    if (!fromSize || !toSize) return 1.0;
    return from == to ? 1.0 : *fromSize / *toSize;
}

}  // namespace zqk
