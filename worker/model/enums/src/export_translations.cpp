/*
 * Turns exchange-API export versions, node kinds and property kinds into the engine's enums. Each
 * function computes its number pairs at compile time, loads them into a table of its own on the
 * first call and answers from that table afterwards, so the functions share no state. The pairs
 * are identities, which leaves the tables one real task: a number outside the listed range comes
 * out as 0 instead of going through.
 */
#include "model/enums/export_translations.h"

#include "model/enums/translation_table.h"
#include "translate.h"

namespace zqk {

using enums::Direction;
using enums::shiftedPairs;
using enums::TranslationTable;

// Mirrors toZqkVisuNodeType over 1 to 60, so a kind added to one range must be added to the other
// to survive a round trip.
QOBOstVisuNodeType toQOBOstVisuNodeType(ExcVisuNodeType value) {
    static constexpr auto pairs = shiftedPairs<1, 60>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstVisuNodeType>(table, value);
}

QOBOstMiscPropertyType toQOBOstMiscPropertyType(ExcMiscPropertyType value) {
    static constexpr auto pairs = shiftedPairs<1, 5>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstMiscPropertyType>(table, value);
}

QOBOstExportVersionTypeTesk toQOBOstExportVersionTesk(EExportVersionTesk value) {
    // 20 stays 20 but 21 gives 0, so a newer version number needs this bound raised first.
    static constexpr auto pairs = shiftedPairs<1, 20>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstExportVersionTypeTesk>(table, value);
}

QOBOstExportVersionTypeVelkorV4 toQOBOstExportVersionVelkorV4(EExportVersionVelkorV4 value) {
    static constexpr auto pairs = shiftedPairs<1, 6>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstExportVersionTypeVelkorV4>(table, value);
}

QOBOstEdgeCurveModeType toQOBOstEdgeCurveModeType(EEdgeCurveMode value) {
    static constexpr auto pairs = shiftedPairs<1, 2>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstEdgeCurveModeType>(table, value);
}

QOBOstExportVersionTypeVelkorV5 toQOBOstExportVersionVelkorV5(EExportVersionVelkorV5 value) {
    static constexpr auto pairs = shiftedPairs<1, 22>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstExportVersionTypeVelkorV5>(table, value);
}

QOBOstExportVersionTypeParasolid toQOBOstExportVersionParasolid(EExportVersionParasolid value) {
    // The bound differs per format: 28 passes here, while the STEP table below already turns 4
    // into 0.
    static constexpr auto pairs = shiftedPairs<1, 28>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstExportVersionTypeParasolid>(table, value);
}

QOBOstExportVersionTypeStep toQOBOstExportVersionStep(EExportVersionStep value) {
    static constexpr auto pairs = shiftedPairs<1, 3>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstExportVersionTypeStep>(table, value);
}

QOBOstExportVersionTypeXQRM toQOBOstExportVersionXQRM(EExportVersionXQRM value) {
    static constexpr auto pairs = shiftedPairs<1, 20>();
    static const TranslationTable<std::int32_t> table(pairs, Direction::IntoEngine, 0);
    return translate<QOBOstExportVersionTypeXQRM>(table, value);
}

}  // namespace zqk
