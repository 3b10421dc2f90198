// What a freshly made record holds: zeros, empty texts and lists, null links, false flags,
// and the few values that differ from these.
#include "zqk_api/exc/records.h"
#include "zqk_api/exchange_object_factory.h"
#include "zqk_api/exchange_object_wrapper.h"

#include <gtest/gtest.h>

namespace zqk {
namespace {

// Writes the bare record without the class and data members of an envelope. The document is both
// target and source of the memory, so it has to live until the text is made.
std::wstring jsonOf(const IJsonObject& record) {
    JsonDocument document;
    record.writeObject(document, document.GetAllocator());
    return toJsonText(document);
}

TEST(DefaultsTest, NonZeroDefaults) {
    EXPECT_EQ(std::make_shared<ExcProgress>()->progressMax(), 100);
    EXPECT_EQ(std::make_shared<ExcProgress>()->progress(), 0);
    EXPECT_EQ(std::make_shared<ExcFullSubentPath>()->subentType(), ExcFullSubentPath::ESubentType::Body);
    // The number matters as well as the name, since it is what the JSON holds: "subentType":98 in
    // the default text checked below.
    EXPECT_EQ(static_cast<std::uint16_t>(ExcFullSubentPath().subentType()), 98);

    const ExcVisuFont font;
    EXPECT_EQ(font.textHeight(), 10.0);
    EXPECT_EQ(font.spacingFactor(), 1.0);
    EXPECT_EQ(font.widthScalingFactor(), 1.0);
    EXPECT_EQ(font.pitch(), ExcVisuFont::EPitch::None);
    // A text's font is a default font in its own right, with height 10 and not 0.
    EXPECT_EQ(ExcVisuText().font().textHeight(), 10.0);

    const ExcVisuTexture texture;
    EXPECT_EQ(texture.alpha(), 1.0);
    EXPECT_EQ(texture.scale(0), 1.0);
    EXPECT_EQ(texture.scale(1), 1.0);
    EXPECT_EQ(texture.translation(0), 0.0);
    EXPECT_FALSE(texture.swapUV());

    const ExcPMIDimension dimension;
    // These are compared as plain numbers because the numbers go into the JSON, where 21 and 1 are
    // looked for again below.
    EXPECT_EQ(static_cast<int>(dimension.subType()), 21);
    EXPECT_EQ(static_cast<int>(dimension.calloutFeatureAnnotationType()), 1);
    EXPECT_EQ(static_cast<int>(dimension.mainType()), 0);

    const ExcPMINote::Text run;
    // The extra parentheses keep the macro from taking the commas of the array type and its values
    // as argument separators.
    EXPECT_EQ(run.rgba(), (std::array<double, 4>{1.0, 1.0, 1.0, 1.0}));
    EXPECT_EQ(run.height(), 0.0);
    EXPECT_FALSE(run.isBold());

    // The colour and matrix of a reference: no colour known, identity placement.
    const ExcBlockReference reference;
    EXPECT_FALSE(reference.color().hasRGB());
    EXPECT_EQ(reference.transformation().affine(), ExcMatrix3d());
    // The second of the three vectors is the y axis, as an identity matrix has it whether read by
    // rows or by columns.
    EXPECT_EQ(reference.transformation().affine()[1], ExcVector3d(0, 1, 0));
    EXPECT_EQ(reference.transformation().translation(), ExcVector3d());
}

// The default JSON of the records whose defaults are not all zero, written out whole.
TEST(DefaultsTest, DefaultRecordsWriteTheirDefaults) {
    // Whole texts fix the member names, their order and the number form: floating-point values
    // keep a decimal point (10.0), integers have none (100). A member added to one of these
    // records needs its text changed here too.
    const struct {
        std::shared_ptr<IJsonObject> record;
        const wchar_t* json;
    } cases[] = {
        {std::make_shared<ExcProgress>(), LR"({"progress":0,"maximum":100,"stage":""})"},
        {std::make_shared<ExcVisuFont>(),
         LR"({"name":"","textHeight":10.0,"pitch":0,"spacingFactor":1.0,"widthScalingFactor":1.0})"},
        {std::make_shared<ExcFullSubentPath>(),
         LR"({"refs":[],"subentId":0,"subentType":98,"visuId":"","instancePath":false})"},
        {std::make_shared<ExcUnitComponent<EMassUnitType>>(), LR"({"dimension":0,"units":"none"})"},
        {std::make_shared<ExcMiscMaterialProperty>(),
         LR"({"value":0.0,"unit":{"text":null,"mass":null,"length":null,"time":null,"temperature":null}})"},
        {std::make_shared<ExcBlockMechanicalData>(),
         LR"({"blockId":0,"pmiData":null,"miscData":null,"manufacturingData":null,"logFile":""})"},
    };
    for (const auto& c : cases) EXPECT_EQ(jsonOf(*c.record), c.json);
    // For the texture and the dimension only the parts with non-zero defaults are searched for, so
    // other members may change without touching this test. The narrowed copy serves only the
    // failure message.
    const std::wstring texture = jsonOf(ExcVisuTexture());
    EXPECT_NE(texture.find(L"\"alpha\":1.0"), std::wstring::npos) << std::string(texture.begin(), texture.end());
    EXPECT_NE(texture.find(L"\"scale\":[1.0,1.0]"), std::wstring::npos);
    const std::wstring dimension = jsonOf(ExcPMIDimension());
    EXPECT_NE(dimension.find(L"\"subType\":21,\"calloutFeatureAnnotationType\":1"), std::wstring::npos);
}

// Numbers are unique only within a family: 2 is both ExcPMIDatumTarget and
// ExcMfgPatternRectangular, and 3 both ExcPMINote and ExcMfgPatternCircular. A bare number
// therefore says nothing without knowing which family it came from.
TEST(DefaultsTest, KindNumbers) {
    EXPECT_EQ(ExcPMIDatum().type(), 1);
    EXPECT_EQ(ExcPMIDatumTarget().type(), 2);
    EXPECT_EQ(ExcPMINote().type(), 3);
    EXPECT_EQ(ExcPMIRoughness().type(), 6);
    EXPECT_EQ(ExcPMIGDT().type(), 7);
    EXPECT_EQ(ExcPMIDimension().type(), 8);
    EXPECT_EQ(ExcMfgPatternRectangular().type(), 2);
    EXPECT_EQ(ExcMfgPatternCircular().type(), 3);
    EXPECT_EQ(ExcMfgPatternUserDefined().type(), 4);
}

// One expected answer serves two questions, since for these nine classes delayed loading and
// carrying model data go together. ExcBlockGeometry is among those that answer no.
TEST(DefaultsTest, ClassAnswersOfTheExchangeObjects) {
    const struct {
        std::shared_ptr<IExchangeObject> object;
        const wchar_t* name;
        bool answer;
    } cases[] = {
        {std::make_shared<ExcProductStructure>(), L"ExcProductStructure", true},
        {std::make_shared<ExcBlockVisualization>(), L"ExcBlockVisualization", true},
        {std::make_shared<ExcBlockMechanicalData>(), L"ExcBlockMechanicalData", true},
        {std::make_shared<ExcRootAssemblyVisualization>(), L"ExcRootAssemblyVisualization", true},
        {std::make_shared<ExcRootMechanicalData>(), L"ExcRootMechanicalData", true},
        {std::make_shared<ExcProgress>(), L"ExcProgress", false},
        {std::make_shared<ExcBlockGeometry>(), L"ExcBlockGeometry", false},
        {std::make_shared<ExcStageFinished>(), L"ExcStageFinished", false},
        {std::make_shared<ExcMessage>(), L"ExcMessage", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.object->objectName(), c.name);
        EXPECT_EQ(c.object->supportsDelayedLoading(), c.answer) << std::string(c.name, c.name + wcslen(c.name));
        EXPECT_EQ(c.object->carriesModelData(), c.answer);
        // A new object counts as not loaded, also where the class has no delayed loading: nothing
        // has been read into it yet.
        EXPECT_FALSE(c.object->isLoaded());
        // A clone made through the base pointer must keep the derived class.
        EXPECT_EQ(c.object->clone()->objectName(), c.name);
    }
    // The static name can be asked without an object and has to agree with objectName.
    EXPECT_EQ(ExcStageFinished::objName(), L"ExcStageFinished");
}

// Shows which parts may be null. The miscData of a product structure and the unit of a material
// property are objects that are there from the start, while pmiData, fsp, hole, holeThread and the
// unit's mass are null until set, so callers must test those before use.
TEST(DefaultsTest, FreshRecordsAreEmpty) {
    EXPECT_TRUE(ExcProductStructure().blocks().empty());
    EXPECT_TRUE(ExcProductStructure().miscData().isEmpty());
    EXPECT_EQ(ExcBlockMechanicalData().pmiData(), nullptr);
    EXPECT_EQ(ExcEntity().fsp(), nullptr);
    EXPECT_EQ(ExcEntity().type(), ExcEntity::EType::Unknown);
    EXPECT_EQ(ExcMfgFeatureHoleType<ExcMfgTaperHole>().hole(), nullptr);
    EXPECT_EQ(ExcMfgSimpleHole().holeThread(), nullptr);
    EXPECT_EQ(ExcMiscMaterialProperty().unit().mass(), nullptr);
    EXPECT_EQ(ExcCamera().eye(), ExcVector3d());
    EXPECT_EQ(ExcPMIAnnotationView().vectorU(), ExcVector3d());
    EXPECT_FALSE(ExcVisuCapture().clippingPlane().hasPlane());
}

}  // namespace
}  // namespace zqk
