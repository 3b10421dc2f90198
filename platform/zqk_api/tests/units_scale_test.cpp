// Length-unit factors: sizes of the named units, and 1 for units without a size.
#include "zqk_api/units_scale.h"

#include <gtest/gtest.h>

namespace zqk {
namespace {

ELengthUnitType unit(int code) { return static_cast<ELengthUnitType>(code); }

TEST(UnitsScale, EveryNamedUnitHasItsSizeInMillimetres) {
    const struct {
        ELengthUnitType from;
        double millimetres;
    } cases[] = {
        {ELengthUnitType::Nanometre, 1e-6},   {ELengthUnitType::Micrometre, 1e-3},
        {ELengthUnitType::Millimetre, 1.0},   {ELengthUnitType::Centimetre, 10.0},
        {ELengthUnitType::Decimetre, 100.0},  {ELengthUnitType::Metre, 1000.0},
        {ELengthUnitType::Inch, 25.4},        {ELengthUnitType::Foot, 304.8},
        {ELengthUnitType::Mile, 1609344.0},   {ELengthUnitType::Kilometre, 1e6},
        {ELengthUnitType::MilliInch, 0.0254}, {ELengthUnitType::MicroInch, 2.54e-5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        EXPECT_DOUBLE_EQ(unitsScale(c.from, ELengthUnitType::Millimetre), c.millimetres);
        EXPECT_DOUBLE_EQ(unitsScale(ELengthUnitType::Millimetre, c.from), 1.0 / c.millimetres);
        EXPECT_EQ(unitsScale(c.from, c.from), 1.0);
    }
}

TEST(UnitsScale, ConvertsBetweenAnyTwoNamedUnits) {
    EXPECT_DOUBLE_EQ(unitsScale(ELengthUnitType::Foot, ELengthUnitType::Inch), 12.0);
    EXPECT_DOUBLE_EQ(unitsScale(ELengthUnitType::Mile, ELengthUnitType::Foot), 5280.0);
    EXPECT_DOUBLE_EQ(unitsScale(ELengthUnitType::Kilometre, ELengthUnitType::Metre), 1000.0);
    EXPECT_DOUBLE_EQ(unitsScale(ELengthUnitType::Inch, ELengthUnitType::MilliInch), 1000.0);
}

TEST(UnitsScale, UnitsWithoutASizeLeaveLengthsAsTheyAre) {
    for (int sizeless : {0, 1, 14, -1, 255}) {
        SCOPED_TRACE(sizeless);
        EXPECT_EQ(unitsScale(unit(sizeless), ELengthUnitType::Millimetre), 1.0);
        EXPECT_EQ(unitsScale(ELengthUnitType::Inch, unit(sizeless)), 1.0);
        EXPECT_EQ(unitsScale(unit(sizeless), unit(sizeless)), 1.0);
    }
}

}  // namespace
}  // namespace zqk
