/*
 * Turns the import options of the exchange API into the engine's option enums. Each function owns
 * a table keyed by the exchange-API number, filled on its first call from pairs fixed at compile
 * time. Most tables keep the number and answer 0 for one they do not list. Two differ: the
 * edge-attribute table moves numbers down by one and answers -1, and the persistent-name table
 * holds separate flag bits, answers 255 and returns a plain integer for makePersistentNameFlagWord
 * to combine.
 */
#include "model/enums/import_option_translations.h"

#include "model/enums/translation_table.h"
#include "translate.h"

namespace zqk {

using enums::Direction;
using enums::shiftedPairs;
using enums::TranslationTable;

// 1 to 3 keep their number. An unset 0 is not in the list, yet it still gives 0 because that is
// the table's default.
QOBOstAssemblyPathPrefType toQOBOstAssemblyPathPrefType(EAssemblyPathPrefType value) {
    static constexpr auto pairs = shiftedPairs<1, 3>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstAssemblyPathPrefType>(table, value);
}

// Takes 1 to 3, one more than the suppressed-entities function below, so a 3 is kept here and
// becomes 0 there.
QOBOstTranslateHiddenEntitiesModeType toQOBOstTranslateHiddenEntitiesModeType(ETranslateHiddenEntitiesModeType value) {
    static constexpr auto pairs = shiftedPairs<1, 3>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstTranslateHiddenEntitiesModeType>(table, value);
}

QOBOstTranslateSuppressedEntitiesModeType toQOBOstTranslateSuppressedEntitiesModeType(
    ETranslateSuppressedEntitiesModeType value) {
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstTranslateSuppressedEntitiesModeType>(table, value);
}

// Translates one flag at a time and returns an integer, since the caller ORs the results together.
// Modes 1 and 2 passed separately combine to 3, but a single value of 3 is not listed and gives
// 255. A combination must therefore be split into its members before it gets here.
std::int32_t toQOBOstPersistentNameProcessingMode(EPersistentNameProcessingModeType value) {
    // The values are single bits with a gap, so shiftedPairs cannot produce them: 8 is missing and
    // gives 255. The pair for 0 is needed too, because without it an empty mode would return 255
    // and set eight bits in the flag word.
    static constexpr std::array<enums::ValuePair, 5> pairs{{{0, 0}, {1, 1}, {2, 2}, {4, 4}, {16, 16}}};
    // The key is 16 bits wide, unlike the 32-bit keys of the other tables, matching the width of
    // the flag word.
    static const TranslationTable<std::uint16_t> table(pairs, Direction::IntoEngine, 255);
    // The cast drops any bits above the low sixteen before the search, so a number such as 65537
    // would be looked up as 1.
    return table.lookup(static_cast<std::uint16_t>(value));
}

// 1 to 3 keep their number and anything else gives 0.
QOBOstImportProductStructureMode toQOBOstImportProductStructureMode(EImportProductStructureRepresentationMode value) {
    static constexpr auto pairs = shiftedPairs<1, 3>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstImportProductStructureMode>(table, value);
}

QOBOstVisuPMIProcessingMode toQOBOstVisuPMIProcessingMode(EVisuPMIProcessingMode value) {
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstVisuPMIProcessingMode>(table, value);
}

QOBOstOptionImportEntities toQOBOstOptionImportEntities(EImportEntities value) {
    // Adding a third choice means raising this 2; until then a 3 gives 0, with no error to show
    // that it was dropped.
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstOptionImportEntities>(table, value);
}

QOBOstProcessInWorkObjectModeType toQOBOstProcessInWorkObjectModeType(EProcessInWorkObjectModeType value) {
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstProcessInWorkObjectModeType>(table, value);
}

QOBOstNameProcessingModeType toQOBOstNameProcessingModeType(ENameProcessingModeType value) {
    // Both ends are inclusive, so this makes two pairs, 1 to 1 and 2 to 2.
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstNameProcessingModeType>(table, value);
}

QOBOstOptionAssemblyUnfoldedViewMode toQOBOstOptionAssemblyUnfoldedViewMode(EAssemblyUnfoldedViewMode value) {
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstOptionAssemblyUnfoldedViewMode>(table, value);
}

QOBOstProcessMfgDataModeType toQOBOstProcessMfgDataModeType(EProcessMfgDataModeType value) {
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstProcessMfgDataModeType>(table, value);
}

QOBOstEdgeAttributeModeType toQOBOstEdgeAttributeModeType(EEdgeAttributeModeType value) {
    // The engine side counts from 0, so the pairs are 1 to 0, 2 to 1, 3 to 2 and 4 to 3.
    static constexpr auto pairs = shiftedPairs<1, 4, -1>();
    // The default has to be -1 here because 0 is a real result, the one for input 1. With a
    // default of 0, an unknown 5 could not be told from a valid 1.
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, -1);
    return translate<QOBOstEdgeAttributeModeType>(table, value);
}

QOBOstActiveStateProcessingModeType toQOBOstActiveStateProcessingModeType(EActiveStateProcessingModeType value) {
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstActiveStateProcessingModeType>(table, value);
}

QOBOstImportEdgesModeType toQOBOstImportEdgesModeType(EImportEdgesModeType value) {
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstImportEdgesModeType>(table, value);
}

QOBOstUserPropertiesModeType toQOBOstUserPropertiesModeType(EUserPropertiesModeType value) {
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstUserPropertiesModeType>(table, value);
}

QOBOstTranslateConstructionGeometriesModeType toQOBOstTranslateConstructionGeometriesModeType(
    ETranslateConstructionGeometriesModeType value) {
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstTranslateConstructionGeometriesModeType>(table, value);
}

QOBOstCopiousDataModeType toQOBOstCopiousDataModeType(ECopiousDataModeType value) {
    // 3 is accepted here, whereas the neighbouring two-value options turn it into 0.
    static constexpr auto pairs = shiftedPairs<1, 3>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstCopiousDataModeType>(table, value);
}

QOBOstTrimCurveImportPreferenceModeType toQOBOstTrimCurveImportPreferenceModeType(
    ETrimCurveImportPreferenceModeType value) {
    // 1 to 3 pass unchanged; 0 and 4 both give 0.
    static constexpr auto pairs = shiftedPairs<1, 3>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstTrimCurveImportPreferenceModeType>(table, value);
}

QOBOstTranslateFreeCurvesModeType toQOBOstTranslateFreeCurvesModeType(ETranslateFreeCurvesModeType value) {
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstTranslateFreeCurvesModeType>(table, value);
}

QOBOstTranslateFreePointsModeType toQOBOstTranslateFreePointsModeType(ETranslateFreePointsModeType value) {
    // 1 and 2 pass unchanged and other numbers give 0, as for free curves above.
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstTranslateFreePointsModeType>(table, value);
}

}  // namespace zqk
