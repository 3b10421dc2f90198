// Every translation, checked against its table as the option, export and result
// tables list it: lowest and highest key, every key between, one key past each end, far
// keys, and the default. Kept independent of the sources on purpose: the rows are written
// out from the table descriptions, not derived from the code.

#include "model/enums/translations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <type_traits>

namespace zqk {
namespace {

using Translation = std::function<std::int32_t(std::int32_t)>;

// Turns a table key into a function's argument type. An enum is reached through its underlying
// type, so a key wider than that type wraps first: with an unsigned 16-bit type, the lowest 32-bit
// number would arrive as 0.
template <class T>
T fromNumber(std::int32_t number) {
    // underlying_type_t is valid only for enums, so the branch has to be discarded at compile time
    // for plain integers.
    if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(static_cast<std::underlying_type_t<T>>(number));
    } else {
        return static_cast<T>(number);
    }
}

// The way back from a result to a number. Going through the underlying type keeps its sign, which
// the rows with default -1 rely on: an unsigned 16-bit result would show up as 65535 instead.
template <class T>
std::int32_t toNumber(T value) {
    if constexpr (std::is_enum_v<T>) {
        return static_cast<std::int32_t>(static_cast<std::underlying_type_t<T>>(value));
    } else {
        return static_cast<std::int32_t>(value);
    }
}

// Wraps a translation of any argument and result type as one int-to-int function, so that all rows
// can share a single type. Both types are deduced from the function pointer, which therefore has
// to name one function that takes one argument.
template <class Result, class Argument>
Translation numeric(Result (*function)(Argument)) {
    return [function](std::int32_t key) { return toNumber(function(fromNumber<Argument>(key))); };
}

// One contiguous table: each step up in key is a step up in value. For example,
// toQOBOstTeskHealType has keys 1 to 3, values 0 to 2 and default -1, so key 2 must give 1 and key
// 4 must give -1.
struct Row {
    std::string name;
    Translation translate;
    std::int32_t lowestKey;
    std::int32_t highestKey;
    std::int32_t valueAtLowest;
    std::int32_t valueAtHighest;
    // Expected for keys outside lowestKey to highestKey. It may equal a real value:
    // toZqkPMIOrientation gives 0 both for its key 0 and for a miss.
    std::int32_t defaultValue;
};

// Names the row in failure messages instead of dumping its bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// The function's name is also stored as text and later becomes the test's name, so pass a plain
// identifier, with no namespace prefix, and list each function once.
#define ROW(function, lowestKey, highestKey, valueAtLowest, valueAtHighest, defaultValue) \
    Row { #function, numeric(&function), lowestKey, highestKey, valueAtLowest, valueAtHighest, defaultValue }

// Keys are always the argument's numbers: zqk numbers for the rows into the engine, engine numbers
// for the rows out of it. Shifted tables therefore look different by direction, as in
// toZqkPMICalloutFeatureAnnotationType, where engine keys 0 to 17 give 1 to 18.
const Row kRows[] = {
    // Option groups onto the engine options.
    ROW(toQOBOstLogEventLevelType, 1, 6, 1, 6, 0),
    ROW(toQOBOstLogFileEncodingType, 1, 4, 1, 4, 0),
    ROW(toQOBOstLoggingModeType, 1, 2, 1, 2, 0),
    ROW(toQOBOstTranslateReferenceGeometryMode, 1, 2, 1, 2, 0),
    ROW(toQOBOstVisuBRepTessellationModeType, 1, 3, 1, 3, 0),
    ROW(toQOBOstVisuTextDataMode, 1, 2, 1, 2, 0),
    ROW(toQOBOstVisuTextStrokingMode, 1, 5, 1, 5, 0),
    ROW(toQOBOstFeatureToleranceProcessingModeType, 1, 2, 1, 2, 0),
    ROW(toQOBOstMiscDataProcessingModeType, 1, 2, 1, 2, 0),
    ROW(toQOBOstAttributeProcessingModeType, 1, 2, 1, 2, 0),
    ROW(toQOBOstTeskHealType, 1, 3, 0, 2, -1),
    ROW(toQOBOstLengthUnitType, 1, 13, 1, 13, 0),
    ROW(toQOBOstPreserveMfgModeType, 1, 2, 1, 2, 0),
    ROW(toQOBOstPreserveModelAssociativityModeType, 1, 2, 1, 2, 0),
    ROW(toQOBOstPreservePMIModeType, 1, 2, 1, 2, 0),
    ROW(toQOBOstTeskSplineResurfacingModeType, 1, 3, 1, 3, 0),
    ROW(toQOBOstTopologicalEntityInspectorModeType, 1, 2, 1, 2, 0),

    // Per-format import options (the persistent-name table has its own test below).
    ROW(toQOBOstAssemblyPathPrefType, 1, 3, 1, 3, 0),
    ROW(toQOBOstTranslateHiddenEntitiesModeType, 1, 3, 1, 3, 0),
    ROW(toQOBOstTranslateSuppressedEntitiesModeType, 1, 2, 1, 2, 0),
    ROW(toQOBOstImportProductStructureMode, 1, 3, 1, 3, 0),
    ROW(toQOBOstVisuPMIProcessingMode, 1, 2, 1, 2, 0),
    ROW(toQOBOstOptionImportEntities, 1, 2, 1, 2, 0),
    ROW(toQOBOstProcessInWorkObjectModeType, 1, 2, 1, 2, 0),
    ROW(toQOBOstNameProcessingModeType, 1, 2, 1, 2, 0),
    ROW(toQOBOstOptionAssemblyUnfoldedViewMode, 1, 2, 1, 2, 0),
    ROW(toQOBOstProcessMfgDataModeType, 1, 2, 1, 2, 0),
    ROW(toQOBOstEdgeAttributeModeType, 1, 4, 0, 3, -1),
    ROW(toQOBOstActiveStateProcessingModeType, 1, 2, 1, 2, 0),
    ROW(toQOBOstImportEdgesModeType, 1, 2, 1, 2, 0),
    ROW(toQOBOstUserPropertiesModeType, 1, 2, 1, 2, 0),
    ROW(toQOBOstTranslateConstructionGeometriesModeType, 1, 2, 1, 2, 0),
    ROW(toQOBOstCopiousDataModeType, 1, 3, 1, 3, 0),
    ROW(toQOBOstTrimCurveImportPreferenceModeType, 1, 3, 1, 3, 0),
    ROW(toQOBOstTranslateFreeCurvesModeType, 1, 2, 1, 2, 0),
    ROW(toQOBOstTranslateFreePointsModeType, 1, 2, 1, 2, 0),

    // Export options and exchange data onto the engine.
    ROW(toQOBOstVisuNodeType, 1, 60, 1, 60, 0),
    ROW(toQOBOstMiscPropertyType, 1, 5, 1, 5, 0),
    ROW(toQOBOstExportVersionTesk, 1, 20, 1, 20, 0),
    ROW(toQOBOstExportVersionVelkorV4, 1, 6, 1, 6, 0),
    ROW(toQOBOstEdgeCurveModeType, 1, 2, 1, 2, 0),
    ROW(toQOBOstExportVersionVelkorV5, 1, 22, 1, 22, 0),
    ROW(toQOBOstExportVersionParasolid, 1, 28, 1, 28, 0),
    ROW(toQOBOstExportVersionStep, 1, 3, 1, 3, 0),
    ROW(toQOBOstExportVersionXQRM, 1, 20, 1, 20, 0),

    // Engine import results into exchange records.
    ROW(toZqkLengthUnitType, 1, 13, 1, 13, 0),
    ROW(toZqkVisuNodeType, 1, 60, 1, 60, 0),
    ROW(toZqkVisuGeometryType, 1, 3, 1, 3, 0),
    ROW(toZqkVisuLineStyle, 1, 9, 1, 9, 0),
    ROW(toZqkPMIOrientation, 0, 4, 0, 4, 0),
    ROW(toZqkPMIFontType, 0, 8, 0, 8, 0),
    ROW(toZqkPMIDatumTargetType, 1, 7, 1, 7, 0),
    ROW(toZqkPMIToleranceType, 1, 17, 1, 17, 0),
    ROW(toZqkPMIToleranceValueType, 1, 4, 1, 4, 0),
    ROW(toZqkPMIToleranceModifier, 1, 40, 1, 40, 0),
    ROW(toZqkPMIDimensionMainType, 1, 5, 1, 5, 0),
    ROW(toZqkPMIDimensionSubType, 1, 26, 1, 26, 0),
    ROW(toZqkPMICalloutFeatureAnnotationType, 0, 17, 1, 18, 0),
    ROW(toZqkPMIDimensionUnit, 1, 14, 1, 14, 0),
    ROW(toZqkPMIArrowSymbol, 1, 31, 1, 31, 0),
    ROW(toZqkPMIRoughnessObtentionType, 1, 3, 1, 3, 0),
    ROW(toZqkPMIRoughnessApplicabilityType, 1, 3, 1, 3, 0),
    ROW(toZqkMiscPropertyType, 1, 5, 1, 5, 0),
    ROW(toZqkMiscPropertyValueType, 0, 420, 0, 420, 0),
    ROW(toZqkMiscLayerFilterType, 0, 2, 0, 2, 0),
    ROW(toZqkMassUnitType, 1, 10, 1, 10, 0),
    ROW(toZqkTimeUnitType, 1, 8, 1, 8, 0),
    ROW(toZqkTemperatureUnitType, 1, 4, 1, 4, 0),
    ROW(toZqkMfgThreadOrientation, 1, 2, 1, 2, 0),
    ROW(toZqkMfgThreadDesignationSystemType, 1, 3, 1, 3, 0),
    ROW(toZqkMfgHoleBottomLimitExtentType, 1, 5, 1, 5, 0),
    ROW(toZqkMfgThreadBottomType, 1, 3, 1, 3, 0),

    // Older engine API.
    ROW(toQOBIUnitValue, 1, 13, 1, 13, 0),
    ROW(fromQOBIUnitValue, 1, 13, 1, 13, 0),
};

#undef ROW

// Holds no state of its own; each TEST_P below runs once for each row of kRows.
class TranslationTest : public ::testing::TestWithParam<Row> {};

TEST_P(TranslationTest, MapsItsEndsAndEveryKeyBetween) {
    const Row& row = GetParam();
    // The loop below computes its expected values from the row's lower end, which holds only if
    // keys and values span the same distance, as 3 - 1 and 2 - 0 do for toQOBOstTeskHealType. A
    // mistyped row stops here instead of failing at every key.
    ASSERT_EQ(row.valueAtHighest - row.valueAtLowest, row.highestKey - row.lowestKey) << "row is not contiguous";
    EXPECT_EQ(row.translate(row.lowestKey), row.valueAtLowest);
    EXPECT_EQ(row.translate(row.highestKey), row.valueAtHighest);
    for (std::int32_t key = row.lowestKey; key <= row.highestKey; ++key) {
        // The key's distance from the lowest key is added to the lowest value: for keys 1 to 3
        // onto 0 to 2, key 3 expects 0 + (3 - 1) = 2.
        EXPECT_EQ(row.translate(key), row.valueAtLowest + (key - row.lowestKey)) << "key " << key;
    }
}

TEST_P(TranslationTest, GivesItsDefaultPastEitherEndAndFarAway) {
    const Row& row = GetParam();
    // The two near keys catch a table that is one entry too long; the two extremes catch a lookup
    // that goes wrong on numbers far from its range. The sums cannot overflow with the small keys
    // used in kRows.
    const std::int32_t outside[] = {row.lowestKey - 1, row.highestKey + 1, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max()};
    for (const std::int32_t key : outside) {
        EXPECT_EQ(row.translate(key), row.defaultValue) << "key " << key;
    }
}

// A lookup must not change what later lookups see. Each round makes a hit and then a miss, so the
// second round's hit would show whether the miss had altered the table.
TEST_P(TranslationTest, RepeatedCallsAgree) {
    const Row& row = GetParam();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(row.translate(row.highestKey), row.valueAtHighest);
        EXPECT_EQ(row.translate(row.highestKey + 1), row.defaultValue);
    }
}

// The generator replaces the default index in each test's name with the translation's name. The
// test library requires these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllTables, TranslationTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

// The known keys have gaps, so this table cannot be a Row, whose keys must be contiguous. Combined
// bits are not accepted either: 3 and 17 are sums of known keys, yet both give 255.
TEST(PersistentNameProcessingModeTest, KnowsZeroOneTwoFourAndSixteenOnly) {
    struct Case {
        std::uint16_t key;
        std::int32_t expected;
    };
    const Case cases[] = {
        {0, 0},   {1, 1},    {2, 2},   {3, 255},  {4, 4},     {5, 255},
        {8, 255}, {15, 255}, {16, 16}, {17, 255}, {255, 255}, {0xFFFF, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toQOBOstPersistentNameProcessingMode(static_cast<EPersistentNameProcessingModeType>(c.key)),
                  c.expected)
            << "key " << c.key;
    }
}

// The rows compare bare numbers, so they would not notice an enumerator bound to the wrong number.
// Here the names on both sides must meet through the translation.
TEST(NamedValuesTest, UnitAndStepProtocolNamesCarryTheirNumbersAcross) {
    EXPECT_EQ(toQOBOstLengthUnitType(ELengthUnitType::Millimetre), QOBOstLengthUnitType::Millimetre);
    EXPECT_EQ(toZqkLengthUnitType(QOBOstLengthUnitType::MicroInch), ELengthUnitType::MicroInch);
    EXPECT_EQ(toQOBIUnitValue(ELengthUnitType::Inch), QOBIUnitValue::Inch);
    EXPECT_EQ(fromQOBIUnitValue(QOBIUnitValue::Kilometre), ELengthUnitType::Kilometre);
    // Comparing names alone would still pass if both enums moved together, so this pins the number
    // itself, as does the AP203 check below.
    EXPECT_EQ(static_cast<int>(ELengthUnitType::Millimetre), 4);
    EXPECT_EQ(toQOBOstExportVersionStep(EExportVersionStep::AP242), QOBOstExportVersionTypeStep::AP242);
    EXPECT_EQ(static_cast<int>(EExportVersionStep::AP203), 1);
}

}  // namespace
}  // namespace zqk
