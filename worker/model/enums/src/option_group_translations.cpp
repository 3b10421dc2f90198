/*
 * Turns the settings of the option groups into engine enums, one function and one table per
 * setting. A call hands its value to a table keyed by the exchange-API number, which is filled on
 * the first call and afterwards read without a lock. An unlisted number is not reported to the
 * caller; it shows up only as the table's default, which is 0 except for the heal type, where it
 * is -1.
 */
#include "model/enums/option_group_translations.h"

#include "model/enums/translation_table.h"
#include "translate.h"

namespace zqk {

using enums::Direction;
using enums::shiftedPairs;
using enums::TranslationTable;

// The first call allocates the table's map entries and can throw if memory runs out; a later call
// then tries the build again.
QOBOstLogEventLevelType toQOBOstLogEventLevelType(ELogEventLevelType value) {
    static constexpr auto pairs = shiftedPairs<1, 6>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstLogEventLevelType>(table, value);
}

QOBOstLogFileEncodingType toQOBOstLogFileEncodingType(ELogFileEncodingType value) {
    // 4 is the last number kept; 5 gives 0.
    static constexpr auto pairs = shiftedPairs<1, 4>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstLogFileEncodingType>(table, value);
}

QOBOstLoggingModeType toQOBOstLoggingModeType(ELoggingModeType value) {
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstLoggingModeType>(table, value);
}

QOBOstTranslateReferenceGeometryMode toQOBOstTranslateReferenceGeometryMode(ETranslateReferenceGeometryMode value) {
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstTranslateReferenceGeometryMode>(table, value);
}

QOBOstVisuBRepTessellationModeType toQOBOstVisuBRepTessellationModeType(EVisuBRepTessellationModeType value) {
    // Three pairs are listed, so a 3 is kept here, while most of the two-way modes in this group
    // turn it into 0.
    static constexpr auto pairs = shiftedPairs<1, 3>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstVisuBRepTessellationModeType>(table, value);
}

QOBOstVisuTextDataMode toQOBOstVisuTextDataMode(EVisuTextDataMode value) {
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstVisuTextDataMode>(table, value);
}

QOBOstVisuTextStrokingMode toQOBOstVisuTextStrokingMode(EVisuTextStrokingMode value) {
    // The text stroking range runs to 5, unlike the text data range above, which stops at 2; the
    // two bounds are independent.
    static constexpr auto pairs = shiftedPairs<1, 5>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstVisuTextStrokingMode>(table, value);
}

QOBOstFeatureToleranceProcessingModeType toQOBOstFeatureToleranceProcessingModeType(
    EFeatureToleranceProcessingModeType value) {
    // Raising the upper bound is enough to admit a new mode, provided the engine uses the same
    // number for it.
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstFeatureToleranceProcessingModeType>(table, value);
}

QOBOstMiscDataProcessingModeType toQOBOstMiscDataProcessingModeType(EMiscDataProcessingModeType value) {
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstMiscDataProcessingModeType>(table, value);
}

QOBOstAttributeProcessingModeType toQOBOstAttributeProcessingModeType(EAttributeProcessingModeType value) {
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstAttributeProcessingModeType>(table, value);
}

QOBOstTeskHealType toQOBOstTeskHealType(ETeskHealType value) {
    // The shift of -1 gives the pairs 1 to 0, 2 to 1 and 3 to 2, because the engine side starts at
    // 0.
    static constexpr auto pairs = shiftedPairs<1, 3, -1>();
    // Since 0 is the valid result for input 1, the default must lie outside 0 to 2. An input of 0
    // or 4 gives -1.
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, -1);
    return translate<QOBOstTeskHealType>(table, value);
}

// toZqkLengthUnitType undoes this for 1 to 13, and toQOBIUnitValue gives the same numbers for the
// older API. A new unit has to be added to those ranges as well, or it will turn into 0 on one of
// the paths.
QOBOstLengthUnitType toQOBOstLengthUnitType(ELengthUnitType value) {
    static constexpr auto pairs = shiftedPairs<1, 13>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstLengthUnitType>(table, value);
}

QOBOstPreserveMfgModeType toQOBOstPreserveMfgModeType(EPreserveMfgModeType value) {
    // An unset 0 and an unknown 3 both end up as 0, so the result does not tell them apart.
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstPreserveMfgModeType>(table, value);
}

QOBOstPreserveModelAssociativityModeType toQOBOstPreserveModelAssociativityModeType(
    EPreserveModelAssociativityModeType value) {
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstPreserveModelAssociativityModeType>(table, value);
}

QOBOstPreservePMIModeType toQOBOstPreservePMIModeType(EPreservePMIModeType value) {
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstPreservePMIModeType>(table, value);
}

QOBOstTeskSplineResurfacingModeType toQOBOstTeskSplineResurfacingModeType(ETeskSplineResurfacingModeType value) {
    // 3 is kept and 4 gives 0. Unlike the heal type, this setting has the same numbers on both
    // sides, so no shift is given.
    static constexpr auto pairs = shiftedPairs<1, 3>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstTeskSplineResurfacingModeType>(table, value);
}

QOBOstTopologicalEntityInspectorModeType toQOBOstTopologicalEntityInspectorModeType(
    ETopologicalEntityInspectorModeType value) {
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstTopologicalEntityInspectorModeType>(table, value);
}

}  // namespace zqk
