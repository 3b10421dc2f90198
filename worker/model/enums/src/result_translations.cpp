/*
 * Turns enum values found in engine import results into the exchange API's own enums. The pairs
 * are still written with the exchange-API number first, but the tables are built with IntoZqk, so
 * the engine number is the key and the exchange-API number the answer. Each function fills its own
 * table on the first call and reuses it. An engine number that is not listed becomes 0 rather than
 * stopping the import, so a caller that cares must check for 0 itself.
 */
#include "model/enums/result_translations.h"

#include "model/enums/translation_table.h"
#include "translate.h"

namespace zqk {

using enums::Direction;
using enums::shiftedPairs;
using enums::TranslationTable;

// Reverses toQOBOstLengthUnitType; both list 1 to 13 and must be extended together for units to
// survive a round trip.
ELengthUnitType toZqkLengthUnitType(QOBOstLengthUnitType value) {
    static constexpr auto pairs = shiftedPairs<1, 13>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ELengthUnitType>(table, value);
}

ExcVisuNodeType toZqkVisuNodeType(QOBOstVisuNodeType value) {
    // Has to match the range in toQOBOstVisuNodeType. If only this one grew to 61, that kind could
    // be imported but would become 0 on export.
    static constexpr auto pairs = shiftedPairs<1, 60>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ExcVisuNodeType>(table, value);
}

EVisuGeometryType toZqkVisuGeometryType(QOBOstVisuGeometryType value) {
    static constexpr auto pairs = shiftedPairs<1, 3>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<EVisuGeometryType>(table, value);
}

ExcVisuLineStyle toZqkVisuLineStyle(QOBOstVisuLineStyle value) {
    static constexpr auto pairs = shiftedPairs<1, 9>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ExcVisuLineStyle>(table, value);
}

EPMIOrientation toZqkPMIOrientation(QOBOstPMIOrientation value) {
    // The range starts at 0 because 0 is a listed value here. An unknown 5 also gives 0, so the
    // result alone does not show whether the engine sent a 0 or something unlisted.
    static constexpr auto pairs = shiftedPairs<0, 4>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<EPMIOrientation>(table, value);
}

// Takes a plain integer, so the compiler cannot catch a number of another kind passed by mistake;
// any value from 0 to 8 would be accepted as a font type.
ExcPMIFontType toZqkPMIFontType(std::int32_t value) {
    static constexpr auto pairs = shiftedPairs<0, 8>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ExcPMIFontType>(table, value);
}

ExcPMIDatumTargetType toZqkPMIDatumTargetType(QOBOstPMIDatumTargetType value) {
    static constexpr auto pairs = shiftedPairs<1, 7>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ExcPMIDatumTargetType>(table, value);
}

ExcPMIToleranceType toZqkPMIToleranceType(QOBOstPMIToleranceType value) {
    static constexpr auto pairs = shiftedPairs<1, 17>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ExcPMIToleranceType>(table, value);
}

ExcPMIToleranceValueType toZqkPMIToleranceValueType(QOBOstPMIToleranceValueType value) {
    // This covers the kind of tolerance value, 1 to 4, and is separate from the tolerance type
    // above, which runs to 17.
    static constexpr auto pairs = shiftedPairs<1, 4>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ExcPMIToleranceValueType>(table, value);
}

ExcPMIToleranceModifier toZqkPMIToleranceModifier(QOBOstPMIToleranceModifier value) {
    // 40 is the last modifier kept; 41 gives 0.
    static constexpr auto pairs = shiftedPairs<1, 40>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ExcPMIToleranceModifier>(table, value);
}

ExcPMIDimensionMainType toZqkPMIDimensionMainType(QOBOstPMIDimensionMainType value) {
    static constexpr auto pairs = shiftedPairs<1, 5>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ExcPMIDimensionMainType>(table, value);
}

ExcPMIDimensionSubType toZqkPMIDimensionSubType(QOBOstPMIDimensionSubType value) {
    // The subtype is translated without looking at the main type, so a pairing of the two that
    // makes no sense is not noticed here.
    static constexpr auto pairs = shiftedPairs<1, 26>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ExcPMIDimensionSubType>(table, value);
}

ExcPMICalloutFeatureAnnotationType toZqkPMICalloutFeatureAnnotationType(QOBOstPMICalloutFeatureAnnotationType value) {
    // The list runs over the exchange-API numbers, 1 to 18, and the shift gives the engine numbers
    // 0 to 17. Read from the engine side, 0 gives 1, 5 gives 6 and 17 gives 18.
    static constexpr auto pairs = shiftedPairs<1, 18, -1>();
    // The direction matters for shifted pairs: with IntoEngine an engine 5 would come out as 4
    // instead of 6. The default can stay 0 because listed results start at 1, so 0 marks an
    // unknown number.
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ExcPMICalloutFeatureAnnotationType>(table, value);
}

ExcPMIDimensionUnit toZqkPMIDimensionUnit(QOBOstPMIUnit value) {
    static constexpr auto pairs = shiftedPairs<1, 14>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ExcPMIDimensionUnit>(table, value);
}

ExcPMIArrowSymbol toZqkPMIArrowSymbol(QOBOstPMIArrowSymbol value) {
    // 31 is kept and 32 gives 0.
    static constexpr auto pairs = shiftedPairs<1, 31>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ExcPMIArrowSymbol>(table, value);
}

ExcPMIRoughnessObtentionType toZqkPMIRoughnessObtentionType(QOBOstPMIRoughnessObtentionType value) {
    static constexpr auto pairs = shiftedPairs<1, 3>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ExcPMIRoughnessObtentionType>(table, value);
}

ExcPMIRoughnessApplicabilityType toZqkPMIRoughnessApplicabilityType(QOBOstPMIRoughnessApplicabilityType value) {
    static constexpr auto pairs = shiftedPairs<1, 3>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ExcPMIRoughnessApplicabilityType>(table, value);
}

ExcMiscPropertyType toZqkMiscPropertyType(QOBOstMiscPropertyType value) {
    // The same five numbers are listed in toQOBOstMiscPropertyType for the way out, so the two
    // ranges belong together.
    static constexpr auto pairs = shiftedPairs<1, 5>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ExcMiscPropertyType>(table, value);
}

ExcMiscPropertyValueType toZqkMiscPropertyValueType(QOBOstMiscPropertyValueType value) {
    // Both ends count, which makes 421 pairs. They are computed at compile time, but the map is
    // filled entry by entry on the first call, which makes that call the costliest one here; later
    // lookups take logarithmic time.
    static constexpr auto pairs = shiftedPairs<0, 420>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ExcMiscPropertyValueType>(table, value);
}

ExcMiscLayerFilterType toZqkMiscLayerFilterType(QOBOstMiscLayerFilterType value) {
    // 0 is a listed filter type, so a result of 0 can mean either that type or an unlisted number
    // such as 3.
    static constexpr auto pairs = shiftedPairs<0, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ExcMiscLayerFilterType>(table, value);
}

EMassUnitType toZqkMassUnitType(QOBOstMassUnitType value) {
    // 10 is kept and 11 gives 0. Code that converts masses has to handle 0 as a unit that was not
    // recognised.
    static constexpr auto pairs = shiftedPairs<1, 10>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<EMassUnitType>(table, value);
}

ETimeUnitType toZqkTimeUnitType(QOBOstTimeUnitType value) {
    static constexpr auto pairs = shiftedPairs<1, 8>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ETimeUnitType>(table, value);
}

ETemperatureUnitType toZqkTemperatureUnitType(QOBOstTemperatureUnitType value) {
    // The unit tables have separate bounds: 5 gives 0 here but is kept by the time and mass
    // tables.
    static constexpr auto pairs = shiftedPairs<1, 4>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ETemperatureUnitType>(table, value);
}

ExcMfgThreadingOrientation toZqkMfgThreadOrientation(QOBOstMfgThreadOrientationType value) {
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ExcMfgThreadingOrientation>(table, value);
}

ExcMfgThreadingDesignationSystemType toZqkMfgThreadDesignationSystemType(QOBOstMfgThreadDesignationSystemType value) {
    // A 4 from the engine gives 0, which is not one of the listed systems and so can be told from
    // 1 to 3.
    static constexpr auto pairs = shiftedPairs<1, 3>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ExcMfgThreadingDesignationSystemType>(table, value);
}

ExcMfgHoleBottomLimitExtentType toZqkMfgHoleBottomLimitExtentType(QOBOstMfgHoleBottomLimitExtentType value) {
    // Five extents are listed, two more than the thread bottoms below, so 4 and 5 are kept here
    // and become 0 there.
    static constexpr auto pairs = shiftedPairs<1, 5>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ExcMfgHoleBottomLimitExtentType>(table, value);
}

ExcMfgThreadBottomType toZqkMfgThreadBottomType(QOBOstMfgThreadBottomType value) {
    static constexpr auto pairs = shiftedPairs<1, 3>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoZqk, 0);
    return translate<ExcMfgThreadBottomType>(table, value);
}

}  // namespace zqk
