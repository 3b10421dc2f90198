/*
 * Converts length units to and from the older engine API through two separate tables over the same
 * thirteen numbers.
 */
#include "model/enums/legacy_unit_translations.h"

#include "model/enums/translation_table.h"
#include "translate.h"

namespace zqk {

using enums::Direction;
using enums::shiftedPairs;
using enums::TranslationTable;

QOBIUnitValue toQOBIUnitValue(ELengthUnitType value) {
    static constexpr auto pairs = shiftedPairs<1, 13>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBIUnitValue>(table, value);
}

ELengthUnitType fromQOBIUnitValue(QOBIUnitValue value) {
    // Must cover the same range as toQOBIUnitValue, or a unit could go out and come back as 0.
    static constexpr auto pairs = shiftedPairs<1, 13>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ELengthUnitType>(table, value);
}

}  // namespace zqk
