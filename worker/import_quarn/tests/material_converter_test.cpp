// Materials of a generated part converted with their properties, units and linked elements.
#include "misc_part.h"

#include <gmock/gmock.h>

#include <vector>

namespace zqk::ostrel::quarn {
namespace {

using ::testing::ElementsAre;
using testing::MiscPart;
using Key = ExcMiscMaterial::EProperty;

// Keeps the order in which the record iterates its properties, which matters because ElementsAre
// compares position by position.
std::vector<Key> keysOf(const ExcMiscMaterial& material) {
    std::vector<Key> keys;
    for (const auto& [key, property] : material.properties()) keys.push_back(key);
    return keys;
}

// The generator's even materials have every property and a name; the odd ones only a
// Poisson's ratio and no name.
class MaterialConverter : public MiscPart {
protected:
    const ExcMiscMaterial& material(std::size_t index) {
        // Converts on the first call and keeps the record for later ones. A test that changes
        // partMisc() must do so before its first material() call, or the change is not seen.
        if (!m_record) m_record = convert();
        EXPECT_TRUE(m_record);
        // The reference stays valid as long as the fixture holds the record; at() throws for an
        // index beyond the materials.
        return *m_record->materials().at(index);
    }

private:
    std::shared_ptr<ExcMechanicalMiscData> m_record;
};

TEST_F(MaterialConverter, OnlyAPoissonsRatioGivesKeyThreeWithFiveNullUnitLinks) {
    const ExcMiscMaterial& ratioOnly = material(1);
    EXPECT_THAT(keysOf(ratioOnly), ElementsAre(Key::PoissonsRatio));
    const auto property = ratioOnly.get(Key::PoissonsRatio);
    // Compared exactly, since the value is passed on without any unit calculation.
    EXPECT_EQ(property->value(), 0.3);
    const auto& unit = property->unit();
    EXPECT_FALSE(unit.text());
    EXPECT_FALSE(unit.mass());
    EXPECT_FALSE(unit.length());
    EXPECT_FALSE(unit.time());
    EXPECT_FALSE(unit.temperature());
}

TEST_F(MaterialConverter, AMaterialWithoutANameKeepsAnEmptyNameAndIsStillAdded) {
    EXPECT_TRUE(material(1).name().empty());
    EXPECT_EQ(material(0).name(), L"Steel \\X2\\00C4\\X0\\0");  // names are not decoded
    EXPECT_FALSE(material(1).isPartLevelMaterial());
    EXPECT_TRUE(material(0).isPartLevelMaterial());
}

TEST_F(MaterialConverter, EveryReportedPropertyComesUnderItsKeyAndKeyFiveNever) {
    // ElementsAre also rules out extra keys, so these eight are all that a full material gets.
    EXPECT_THAT(
        keysOf(material(0)),
        ElementsAre(Key::Density, Key::YoungsModulus, Key::PoissonsRatio, Key::YieldStrength, Key::ThermalConductivity,
                    Key::ThermalExpansionCoefficient, Key::SpecificHeat, Key::ShearModulus));
    // Key five is asked for by number, on the full materials and on those with only a ratio, and
    // has to answer null each time.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(material(i).get(static_cast<Key>(5)));
    EXPECT_EQ(material(0).get(Key::ShearModulus)->value(), 8.1e10);
}

TEST_F(MaterialConverter, UnitsCarryTheirTextAndTheComponentsTheEngineReports) {
    const auto& model = *partMisc().materials[0].density;
    const auto& density = material(0).get(Key::Density)->unit();
    ASSERT_TRUE(density.text());
    EXPECT_EQ(density.text()->units(), L"kg/m3");
    ASSERT_TRUE(density.mass());
    EXPECT_EQ(density.mass()->dimension(), 1);
    // Unit numbers from 1 to 10 come through unchanged and others become 0: a 7 stays 7, while an
    // 11 gives 0.
    EXPECT_EQ(static_cast<int>(density.mass()->unit()),
              model.unit.mass->unit >= 1 && model.unit.mass->unit <= 10 ? model.unit.mass->unit : 0);
    ASSERT_TRUE(density.length());
    // Cubic metres stand below the line in kg/m3, hence minus three.
    EXPECT_EQ(density.length()->dimension(), -3);
    EXPECT_FALSE(density.temperature());
    // A pressure unit without time component.
    EXPECT_FALSE(material(0).get(Key::YieldStrength)->unit().time());
    EXPECT_TRUE(material(0).get(Key::YieldStrength)->unit().mass());
}

TEST_F(MaterialConverter, AThermalUnitWithoutTemperatureComponentLeavesThatLinkNull) {
    // Changes the model ahead of the first material() call, which triggers the conversion.
    partMisc().materials[0].thermalConductivity->unit.temperature.reset();
    const auto& conductivity = material(0).get(Key::ThermalConductivity)->unit();
    EXPECT_EQ(conductivity.text()->units(), L"W/(m K)");
    EXPECT_TRUE(conductivity.mass());
    EXPECT_TRUE(conductivity.length());
    // A watt is kg m2/s3, so time enters with minus three; the missing temperature does not
    // disturb the other components.
    EXPECT_EQ(conductivity.time()->dimension(), -3);
    EXPECT_FALSE(conductivity.temperature());
    const auto& heat = material(0).get(Key::SpecificHeat)->unit();
    // Another unit of the same material keeps its temperature, so a null link concerns only the
    // unit that lacks the component.
    ASSERT_TRUE(heat.temperature());
    EXPECT_EQ(heat.temperature()->dimension(), -1);
}

TEST_F(MaterialConverter, AUnitWithoutTextStillGetsATextRecordHoldingWhatTheEngineLeft) {
    partMisc().materials[0].youngsModulus->unit.text.reset();
    const auto& unit = material(0).get(Key::YoungsModulus)->unit();
    // Text differs from the components here: a missing component leaves its link null, but a
    // missing text still gives a record, with an empty string.
    ASSERT_TRUE(unit.text());
    EXPECT_TRUE(unit.text()->units().empty());
}

TEST_F(MaterialConverter, OnlyTheLinkedElementsTheEngineHandsOutAreAdded) {
    // Three indexes, of which the engine hands out the first and the third.
    ASSERT_EQ(partMisc().materials[0].linkedElements.size(), 3u);
    // The index without an element is skipped and leaves no null entry behind, so three indexes
    // give two elements.
    EXPECT_EQ(material(0).linkedElements().size(), 2u);
    for (const auto& element : material(0).linkedElements()) EXPECT_TRUE(element);
    EXPECT_TRUE(material(1).linkedElements().empty());
}

}  // namespace
}  // namespace zqk::ostrel::quarn
