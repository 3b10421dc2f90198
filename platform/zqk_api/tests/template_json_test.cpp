// The JSON forms of the vector, hole-feature and unit-component templates, with the lines
// their readers log for values of the wrong type.
#include "mz_voy/testing/log_capture.h"
#include "zqk_api/exc/records.h"
#include "zqk_api/exchange_object_factory.h"
#include "zqk_api/exchange_object_wrapper.h"

#include <gtest/gtest.h>

namespace zqk {
namespace {

// The document owns the memory of its values, so it is returned whole and must outlive any
// reference into it.
JsonDocument parsed(const wchar_t* text) {
    JsonDocument document;
    parseJson(text, document);
    return document;
}

std::wstring jsonOf(const IJsonObject& record) {
    JsonDocument document;
    record.writeObject(document, document.GetAllocator());
    return toJsonText(document);
}

using TemplateJsonTest = mz_voy::testing::LoggedTest;

// The tests look for these texts in the captured log, so they have to change together with the
// messages of the readers.
constexpr const char* kVectorLine = "Exchange vector/point (2D/3D) object should have a JSON array type.";
constexpr const char* kHoleLine = "ExcMfgFeatureHoleType object should have a JSON object type.";
constexpr const char* kUnitLine = "ExcUnitComponent object should have a JSON object type.";

// Whole numbers get a ".0" too. This matters for reading back, because the vector reader stops at
// an element written as an integer.
TEST_F(TemplateJsonTest, VectorWritesFloatingPointNumbers) {
    EXPECT_EQ(jsonOf(ExcVector3d(1.5, 0, -2)), L"[1.5,0.0,-2.0]");
    EXPECT_EQ(jsonOf(ExcVector2d()), L"[0.0,0.0]");
}

// Each vector starts as (7, 8, 9), so an untouched component is recognisable. For [1.0, 2, 3.0]
// the first becomes 1, the integer 2 ends the reading, and 8 and 9 remain even though 3.0 would
// have been acceptable. Extra elements are ignored, and only a value that is no array logs the
// type line.
TEST_F(TemplateJsonTest, VectorReadsLeadingFloatingPointElements) {
    const struct {
        const wchar_t* json;
        ExcVector3d expected;
        bool logsArrayLine;
    } cases[] = {
        {L"[1.0, 2.0]", {1.0, 2.0, 9.0}, false},
        {L"[1.0, 2.0, 3.0, 4.0]", {1.0, 2.0, 3.0}, false},
        {L"[1, 2, 3]", {7.0, 8.0, 9.0}, false},      // integers stop at once
        {L"[1.0, 2, 3.0]", {1.0, 8.0, 9.0}, false},  // the reading stops at the integer
        {L"[]", {7.0, 8.0, 9.0}, false},
        {L"[1.0, \"2\", 3.0]", {1.0, 8.0, 9.0}, false},
        {L"{\"x\": 1.0}", {7.0, 8.0, 9.0}, true},
        {L"4.0", {7.0, 8.0, 9.0}, true},
    };
    for (const auto& c : cases) {
        // GoogleTest calls SetUp once per test, not per loop pass. Without this call, a line
        // logged for one case would still be found in the next.
        SetUp();  // a fresh log for each case
        ExcVector3d vector(7.0, 8.0, 9.0);
        vector.readObject(parsed(c.json));
        // Narrows the text character by character for the failure message, which works because the
        // cases are plain ASCII.
        EXPECT_EQ(vector, c.expected) << std::string(c.json, c.json + wcslen(c.json));
        EXPECT_EQ(logHas(kVectorLine), c.logsArrayLine) << std::string(c.json, c.json + wcslen(c.json));
        // Expected in every case, including those where nothing is read.
        EXPECT_TRUE(logHas("zqk_api_exchange_common(185): ")) << "trace line";
    }
}

TEST_F(TemplateJsonTest, HoleFeatureWithoutHoleWritesNoHoleData) {
    ExcMfgFeatureHoleType<ExcMfgCounterBoreHole> feature;
    feature.setName(L"Bore 1");
    const std::wstring text = jsonOf(feature);
    // The member is left out altogether, so reading the text back leaves the hole null instead of
    // creating a default one.
    EXPECT_EQ(text.find(L"hole_data"), std::wstring::npos);
    ExcMfgFeatureHoleType<ExcMfgCounterBoreHole> copy;
    copy.readObject(parsed(text.c_str()));
    EXPECT_EQ(copy.hole(), nullptr);
    EXPECT_EQ(copy.name(), L"Bore 1");
}

TEST_F(TemplateJsonTest, HoleFeatureWritesHoleDataAfterItsOwnMembers) {
    ExcMfgFeatureHoleType<ExcMfgCounterDrillHole> feature;
    feature.setId(L"h7");
    auto hole = std::make_shared<ExcMfgCounterDrillHole>();
    hole->setSinkDiameter(4.5);
    hole->setPrimaryDiameter(3.0);
    feature.setHole(hole);
    const std::wstring text = jsonOf(feature);
    const auto holeData = text.find(L"\"hole_data\":{");
    ASSERT_NE(holeData, std::wstring::npos);
    // If "definingGeometry" were missing, find would return npos, the largest value, and this
    // check would fail as well.
    EXPECT_GT(holeData, text.find(L"\"definingGeometry\""));
    EXPECT_EQ(text.back(), L'}');

    ExcMfgFeatureHoleType<ExcMfgCounterDrillHole> copy;
    copy.readObject(parsed(text.c_str()));
    ASSERT_NE(copy.hole(), nullptr);
    EXPECT_EQ(copy.hole()->sinkDiameter(), 4.5);
    EXPECT_EQ(copy.hole()->primaryDiameter(), 3.0);
    EXPECT_EQ(copy.id(), L"h7");
}

TEST_F(TemplateJsonTest, HoleDataReplacesTheAttachedHoleEvenWhenItIsNoObject) {
    // The first text holds a usable object, the second a bare number. Both must lead to a new
    // hole.
    for (const wchar_t* json : {L"{\"hole_data\": {\"angle\": 2.0}}", L"{\"hole_data\": 5}"}) {
        ExcMfgFeatureHoleType<ExcMfgTaperHole> feature;
        auto earlier = std::make_shared<ExcMfgTaperHole>();
        earlier->setAngle(30.0);
        earlier->setName(L"earlier");
        feature.setHole(earlier);
        feature.readObject(parsed(json));
        ASSERT_NE(feature.hole(), nullptr);
        // `earlier` is still held here, so its address cannot be reused and different pointers
        // really mean different objects. The name check below shows that nothing was carried over
        // from it.
        EXPECT_NE(feature.hole(), earlier);
        EXPECT_EQ(feature.hole()->name(), L"");
    }
    ExcMfgFeatureHoleType<ExcMfgTaperHole> feature;
    feature.readObject(parsed(L"{\"hole_data\": {\"angle\": 2.0}}"));
    EXPECT_EQ(feature.hole()->angle(), 2.0);
}

TEST_F(TemplateJsonTest, HoleFeatureThatIsNoObjectIsLoggedAndKept) {
    ExcMfgFeatureHoleType<ExcMfgSimpleHole> feature;
    feature.setName(L"kept");
    auto hole = std::make_shared<ExcMfgSimpleHole>();
    feature.setHole(hole);
    // An array in place of the object is logged, and both the name and the attached hole stay, the
    // latter as the same object.
    feature.readObject(parsed(L"[1, 2]"));
    EXPECT_TRUE(logHas(kHoleLine));
    EXPECT_EQ(feature.name(), L"kept");
    EXPECT_EQ(feature.hole(), hole);
}

TEST_F(TemplateJsonTest, HoleFeatureReadsItsBaseMembersBeforeHoleData) {
    ExcMfgFeatureHoleType<ExcMfgSimpleHole> feature;
    feature.readObject(parsed(L"{\"name\": \"Hole 3\", \"limitingGeometry\": [{\"type\": 1, \"id\": \"e\"}]}"));
    EXPECT_EQ(feature.name(), L"Hole 3");
    ASSERT_EQ(feature.limitingGeometry().size(), 1u);
    EXPECT_EQ(feature.limitingGeometry()[0]->id(), L"e");
    // Without a "hole_data" member, no hole is created.
    EXPECT_EQ(feature.hole(), nullptr);
}

TEST_F(TemplateJsonTest, UnitComponentWritesDimensionThenUnits) {
    ExcUnitComponent<ELengthUnitType> length;
    length.setDimension(-3);
    length.setUnit(ELengthUnitType::Millimetre);
    EXPECT_EQ(jsonOf(length), LR"({"dimension":-3,"units":"millimetre"})");
    ExcUnitComponent<ETimeUnitType> time;
    time.setDimension(2);
    time.setUnit(static_cast<ETimeUnitType>(5));
    // The unit is written as text even when the value has no name: 5 becomes the string "5", not a
    // JSON number.
    EXPECT_EQ(jsonOf(time), LR"({"dimension":2,"units":"5"})");
}

// Each component starts as 4 and Inch. 2.5 is no integer and 4294967296, which is 2 to the power
// 32, does not fit 32 bits, so the dimension stays 4; -2147483648 just fits. A unit that is not a
// string is skipped, but an unknown string is read and gives 0, and "13" is taken by its number.
TEST_F(TemplateJsonTest, UnitComponentSkipsMembersOfOtherTypesSilently) {
    const struct {
        const wchar_t* json;
        std::int32_t dimension;
        ELengthUnitType unit;
    } cases[] = {
        {L"{\"dimension\": 2.5, \"units\": \"metre\"}", 4, ELengthUnitType::Metre},
        {L"{\"dimension\": 3, \"units\": \"no such unit\"}", 3, static_cast<ELengthUnitType>(0)},
        {L"{\"dimension\": 4294967296, \"units\": 7}", 4, ELengthUnitType::Inch},
        {L"{\"dimension\": \"2\", \"units\": null}", 4, ELengthUnitType::Inch},
        {L"{\"dimension\": -2147483648}", -2147483648, ELengthUnitType::Inch},
        {L"{\"units\": \"13\"}", 4, ELengthUnitType::MicroInch},
        {L"{}", 4, ELengthUnitType::Inch},
    };
    for (const auto& c : cases) {
        ExcUnitComponent<ELengthUnitType> component;
        component.setDimension(4);
        component.setUnit(ELengthUnitType::Inch);
        component.readObject(parsed(c.json));
        EXPECT_EQ(component.dimension(), c.dimension) << std::string(c.json, c.json + wcslen(c.json));
        EXPECT_EQ(component.unit(), c.unit) << std::string(c.json, c.json + wcslen(c.json));
    }
    // The log is not reset between the cases, so these two checks cover all of them.
    EXPECT_FALSE(logHas(kUnitLine));
    EXPECT_FALSE(logHas("Exchange record"));
}

TEST_F(TemplateJsonTest, UnitComponentThatIsNoObjectIsLogged) {
    ExcUnitComponent<EMassUnitType> component;
    component.setDimension(1);
    component.readObject(parsed(L"[]"));
    // Here the whole value has the wrong type, which is logged, unlike a single member of the
    // wrong type.
    EXPECT_TRUE(logHas(kUnitLine));
    EXPECT_EQ(component.dimension(), 1);
}

TEST(EnumTextTest, UnitTextsRoundTrip) {
    // Covers 0 to 13 for lengths and, below, 0 to 10 for masses. Each value must survive the way
    // to text and back, whether its text is a name or a number.
    for (int v = 0; v <= 13; ++v) {
        const auto unit = static_cast<ELengthUnitType>(v);
        EXPECT_EQ(enumFromString<ELengthUnitType>(enumToString(unit)), unit) << v;
    }
    for (int v = 0; v <= 10; ++v) {
        const auto unit = static_cast<EMassUnitType>(v);
        EXPECT_EQ(enumFromString<EMassUnitType>(enumToString(unit)), unit) << v;
    }
    EXPECT_EQ(enumToString(ELengthUnitType::Foot), L"foot");
    // A value outside the table becomes its decimal digits.
    EXPECT_EQ(enumToString(static_cast<ELengthUnitType>(99)), L"99");
    // Digits count only within the range of the enum: "04" gives 4, while "11" lies past the last
    // mass value, 10, and gives 0. A sign, a leading space or a number too large for an int also
    // ends in 0.
    const struct {
        const wchar_t* text;
        int value;
    } cases[] = {{L"4", 4},  {L"04", 4}, {L"0", 0},        {L"11", 0},         {L"-1", 0},
                 {L" 3", 0}, {L"", 0},   {L"kilogram", 0}, {L"99999999999", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(enumFromString<EMassUnitType>(c.text)), c.value)
            << std::string(c.text, c.text + wcslen(c.text));
    }
}

}  // namespace
}  // namespace zqk
