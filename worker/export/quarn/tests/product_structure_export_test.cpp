// What the structure task gives the engine, read back from the written model file: one
// reference per block under the low 32 bits of its id, instances named by the naming table,
// placed, coloured and flagged as sent, the misc data of the structure and of each block, and
// the millimetre scaling of translations and bodies that each format's rule asks for.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <tuple>
#include <functional>
#include <string>
#include <vector>

#include "core/frame/testing/test_names.h"
#include "export/quarn/tesk_exporter.h"
#include "export/quarn/velkor_v5_exporter.h"
#include "export/quarn/xqrm_exporter.h"
#include "export_fixture.h"

namespace zqk::ostrel::quarn::testing {
namespace {

using parent::ExportStreamBuilder;
using parent::Placement;

// Enum numbers and not lengths: the factor 25.4 expected for inches appears in the scaling test
// below.
constexpr ELengthUnitType kInch = ELengthUnitType(8);
constexpr ELengthUnitType kMillimetre = ELengthUnitType(4);

// A placement with only its name and guid set. An empty name makes the naming table fall back to
// the guid, and with both empty to the count.
Placement named(const std::wstring& name, const std::wstring& guid = {}) {
    Placement placement;
    placement.name = name;
    placement.guid = guid;
    return placement;
}

// Keeps the order of the written instances, so comparing the result checks the order as well as
// the names.
std::vector<std::string> instanceNames(const std::vector<::ostrel::model::Instance>& instances) {
    std::vector<std::string> names;
    for (const auto& instance : instances) names.push_back(instance.name);
    return names;
}

using StructureExport = ThreadedExport;

// A given name is used as it is; otherwise the block's name is joined with the guid, or with a
// count kept for each block. Three of the bolts have neither name nor guid and become Bolt_1,
// Bolt_2 and, at the root, Bolt_3. Bolt_G7 and Washer do not use up a number, and Nut starts again
// at 1.
TEST_P(StructureExport, NamesInstancesByNameThenGuidThenCountPerBlock) {
    ExportStreamBuilder builder(L"product");
    const auto frame = builder.addAssembly(L"frame");
    const auto bolt = builder.addPart(L"Bolt");
    const auto nut = builder.addPart(L"Nut");
    // This root instance is added first and Bolt's at the end, with the frame's own instances
    // between them, so the numbering cannot simply follow the order of the calls.
    builder.addReference(ExportStreamBuilder::kRoot, frame, named(L"frame 1"));
    builder.addReference(frame, bolt);
    builder.addReference(frame, bolt);
    builder.addReference(frame, bolt, named(L"", L"G7"));
    builder.addReference(frame, nut);
    builder.addReference(frame, bolt, named(L"Washer"));
    // Root instances are named after the blocks' instances: the count goes on.
    builder.addReference(ExportStreamBuilder::kRoot, bolt);
    const auto model = exportAndRead<XqrmExporter>(builder, "names.xqrm");

    // Written references are found by the low 32 bits of the block's id, hence the cast.
    const auto* frameReference = referenceOf(model, static_cast<std::uint32_t>(frame));
    ASSERT_TRUE(frameReference);
    EXPECT_EQ(instanceNames(frameReference->instances),
              (std::vector<std::string>{"Bolt_1", "Bolt_2", "Bolt_G7", "Nut_1", "Washer"}));
    EXPECT_EQ(instanceNames(model.structure.roots), (std::vector<std::string>{"frame 1", "Bolt_3"}));
    EXPECT_EQ(model.structure.productName, "product");
}

// Starts the ids at 7 * 2^32 + 5 = 30064771077, so sub is written as reference 5 and part as 6.
// With small ids, the full id and its low half would be equal and the test would show nothing.
TEST_P(StructureExport, GivesEachBlockTheLow32BitsOfItsIdAndKeepsTheFullIdForItsParts) {
    ExportStreamBuilder builder(L"product");
    builder.setNextId((std::uint64_t{7} << 32) + 5);
    const auto sub = builder.addAssembly(L"sub");
    const auto part = builder.addPart(L"part");
    builder.addReference(ExportStreamBuilder::kRoot, sub);
    builder.addReference(sub, part);
    const auto model = exportAndRead<XqrmExporter>(builder, "ids.xqrm");

    ASSERT_TRUE(referenceOf(model, 5));
    EXPECT_EQ(referenceOf(model, 5)->name, "sub");
    ASSERT_TRUE(referenceOf(model, 6));
    // The reference number is the shortened id, but the part's geometry is matched by the full
    // one. Had that lookup used the low half, the part would have been left without its body.
    ASSERT_EQ(model.parts.size(), 1u);
    EXPECT_EQ(model.parts[0].reference, 6u);
    EXPECT_EQ(model.parts[0].bodies.size(), 1u) << "the geometry found its part under the full id";
}

// One stream carries each optional attribute once set and once left out, so the test sees both
// that a value arrives and that an absent one is not made up.
TEST_P(StructureExport, CarriesColourAlphaFlagsWorldOrientationAndMiscDataAsSent) {
    ExportStreamBuilder builder(L"product");
    const auto sub = builder.addAssembly(L"sub");
    const auto part = builder.addPart(L"part");
    // Only sub gets an orientation; the part must come back without one and not with a default.
    builder.setWorldOrientation(sub, EWorldOrientation(2));
    // The bool sorts the group: false puts it among the user properties and true among the BIM
    // properties. Type 2 is within the accepted range and is kept.
    builder.addPropertyGroup(part, {L"user", false, {{L"material", ExcMiscPropertyType(2), L"steel"}}});
    // Type 9 lies outside 1 to 5, so it comes back as 0, while the group itself is kept.
    builder.addPropertyGroup(part, {L"bim", true, {{L"class", ExcMiscPropertyType(9), L"beam"}}});
    Placement coloured = named(L"coloured");
    coloured.hasRGB = true;
    coloured.red = 1;
    coloured.green = 2;
    // The largest 16-bit value, and the alpha of 300 below does not fit into 8 bits either:
    // narrowed to a byte it would come back as 44.
    coloured.blue = 65535;
    coloured.hasAlpha = true;
    coloured.alpha = 300;
    coloured.hidden = true;
    Placement plain = named(L"plain");
    plain.suppressed = true;
    plain.red = 9;  // without its flag the colour is not given
    builder.addReference(ExportStreamBuilder::kRoot, sub, named(L"sub 1"));
    builder.addReference(sub, part, coloured);
    builder.addReference(sub, part, plain);
    const auto model = exportAndRead<XqrmExporter>(builder, "flags.xqrm");

    EXPECT_FALSE(model.structure.misc) << "empty misc data of the structure gives no record";
    const auto* subReference = referenceOf(model, static_cast<std::uint32_t>(sub));
    // Asserted because the pointer is null when no such reference was written, and the next lines
    // dereference it.
    ASSERT_TRUE(subReference);
    EXPECT_EQ(subReference->worldOrientation, 2);
    ASSERT_TRUE(subReference->misc) << "empty misc data of a block still gives a record";
    EXPECT_TRUE(subReference->misc->userProperties.empty());
    const auto* partReference = referenceOf(model, static_cast<std::uint32_t>(part));
    ASSERT_TRUE(partReference);
    EXPECT_FALSE(partReference->worldOrientation);
    ASSERT_TRUE(partReference->misc);
    ASSERT_EQ(partReference->misc->userProperties.size(), 1u);
    EXPECT_EQ(partReference->misc->userProperties[0].name, "user");
    ASSERT_EQ(partReference->misc->userProperties[0].properties.size(), 1u);
    EXPECT_EQ(partReference->misc->userProperties[0].properties[0].name, "material");
    EXPECT_EQ(partReference->misc->userProperties[0].properties[0].type, 2);
    EXPECT_EQ(partReference->misc->userProperties[0].properties[0].value, "steel");
    ASSERT_EQ(partReference->misc->bimProperties.size(), 1u);
    EXPECT_EQ(partReference->misc->bimProperties[0].name, "bim");
    ASSERT_EQ(partReference->misc->bimProperties[0].properties.size(), 1u);
    EXPECT_EQ(partReference->misc->bimProperties[0].properties[0].type, 0) << "a type outside 1 to 5 becomes 0";

    // The instances come back in the order they were added, so index 0 is the coloured one and
    // index 1 the plain one.
    ASSERT_EQ(subReference->instances.size(), 2u);
    const auto& first = subReference->instances[0];
    ASSERT_TRUE(first.rgb);
    EXPECT_EQ(*first.rgb, (::ostrel::model::Rgb16{1, 2, 65535}));
    EXPECT_EQ(first.alpha, std::optional<std::uint16_t>(300));
    EXPECT_TRUE(first.hidden);
    EXPECT_FALSE(first.suppressed);
    const auto& second = subReference->instances[1];
    EXPECT_FALSE(second.rgb);
    EXPECT_FALSE(second.alpha);
    EXPECT_FALSE(second.hidden);
    EXPECT_TRUE(second.suppressed);
}

// A property group added to the root id belongs to the structure as a whole. It is the counterpart
// of the test above, where a structure without properties gets no record.
TEST_P(StructureExport, GivesTheStructuresMiscDataToTheRoot) {
    ExportStreamBuilder builder(L"product");
    builder.addReference(ExportStreamBuilder::kRoot, builder.addPart(L"part"));
    builder.addPropertyGroup(ExportStreamBuilder::kRoot,
                             {L"project", false, {{L"owner", ExcMiscPropertyType(1), L"me"}}});
    const auto model = exportAndRead<XqrmExporter>(builder, "root misc.xqrm");
    ASSERT_TRUE(model.structure.misc);
    ASSERT_EQ(model.structure.misc->userProperties.size(), 1u);
    EXPECT_EQ(model.structure.misc->userProperties[0].name, "project");
}

// The builder's second argument declares the product to be a part, but the first block under the
// root is an assembly. The flag alone therefore does not select the part exporter; the scaling
// test has the case where it does.
TEST_P(StructureExport, APartStructureWithoutAPartFirstGoesThroughTheStructureExporter) {
    ExportStreamBuilder builder(L"product", true);
    const auto sub = builder.addAssembly(L"sub");
    builder.addReference(ExportStreamBuilder::kRoot, sub);
    builder.addReference(sub, builder.addPart(L"part"));
    const auto model = exportAndRead<XqrmExporter>(builder, "part first.xqrm");
    // The written model keeps the name of the engine call that produced it, which tells the two
    // exporters apart.
    ASSERT_TRUE(model.written);
    EXPECT_EQ(model.written->call, "QOBOstProductStructureExporter::ExportWithPolicy");
    // The two references are sub and part; the product itself does not count as one.
    EXPECT_EQ(model.structure.references.size(), 2u);
}

// Which exports scale to millimetres: translations and bodies, never the 3x3 matrix.
enum class Writer { Tesk, VelkorV5, Xqrm };

// One row of the scaling table: what is sent, which exporter writes it, and whether lengths should
// come out in millimetres.
struct ScalingCase {
    const char* what;
    // Declares the product to be a part. As the test puts a single part under the root, it also
    // decides which engine exporter is used.
    bool part;
    ELengthUnitType units;
    // The extension is part of the rule: the same inch assembly from the TESK exporter is scaled
    // as asm.kvb and left alone as asm.akvb.
    std::string file;
    Writer writer;
    bool scaled;
};

// Derives from the fixture directly and not from ThreadedExport, because its parameter is a pair
// of a case and a thread mode.
class Scaling : public QuarnExportTest, public ::testing::WithParamInterface<std::tuple<ScalingCase, Threads>> {
protected:
    // SetUp asks for this before it creates the module, so the answer has to come from the
    // parameter alone.
    Threads threads() const override { return std::get<1>(GetParam()); }
    const ScalingCase& scaling() const { return std::get<0>(GetParam()); }

    ::ostrel::model::Model exportWithWriter(const ExportStreamBuilder& builder) {
        // The exporter is a template argument, so the case's writer is turned into a type here.
        // Xqrm leaves the switch and is handled by the last return, which gives every path a
        // result.
        switch (scaling().writer) {
            case Writer::Tesk: return exportAndRead<TeskExporter>(builder, scaling().file);
            case Writer::VelkorV5: return exportAndRead<VelkorV5Exporter>(builder, scaling().file);
            case Writer::Xqrm: break;
        }
        return exportAndRead<XqrmExporter>(builder, scaling().file);
    }
};

// In a scaled inch case the body's largest coordinate 2 becomes 50.8 and the translation 3, -1
// becomes 76.2, -25.4. Unscaled cases must give the numbers back as sent.
TEST_P(Scaling, ScalesTranslationsAndBodiesExactlyWhereTheFormatsRuleSays) {
    const ScalingCase& c = scaling();
    ExportStreamBuilder builder(L"product", c.part, c.units);
    const auto part = builder.addPart(L"part", {2.0});
    Placement placement = named(L"placed");
    placement.x = 3;
    placement.y = -1;
    // A turn makes the matrix differ from the identity and from its own transpose, so both a
    // scaled and a transposed matrix would be noticed.
    placement.rotateQuarterTurn = true;
    builder.addReference(ExportStreamBuilder::kRoot, part, placement);
    const auto model = exportWithWriter(builder);

    const double factor = c.scaled ? 25.4 : 1.0;
    ASSERT_TRUE(model.written);
    ASSERT_EQ(model.parts.size(), 1u);
    ASSERT_EQ(model.parts[0].bodies.size(), 1u);
    // Comes before the split below, so that bodies are checked for parts and assemblies alike.
    EXPECT_DOUBLE_EQ(largestCoordinate(model.parts[0].bodies[0]), 2 * factor);
    if (c.part) {
        // A lone part goes through the part exporter, which writes its own single placement.
        EXPECT_EQ(model.written->call, "QOBOstPartExporter::ExportWithPolicy");
        return;
    }
    EXPECT_EQ(model.written->call, "QOBOstProductStructureExporter::ExportWithPolicy");
    ASSERT_EQ(model.structure.roots.size(), 1u);
    const auto& root = model.structure.roots[0];
    EXPECT_DOUBLE_EQ(root.translation[0], 3 * factor);
    EXPECT_DOUBLE_EQ(root.translation[1], -1 * factor);
    EXPECT_EQ(root.matrix, (std::array<double, 9>{0, 1, 0, -1, 0, 0, 0, 0, 1})) << "the matrix is never scaled";
}

// Ten cases in two thread modes make twenty runs. Parts in inches are scaled in each format
// listed. Assemblies in inches are scaled for kvb and vlkpart, but not for akvb, AKVT, vlkproduct
// or xqrm. The part in millimetres keeps its numbers.
INSTANTIATE_TEST_SUITE_P(
    Rules, Scaling,
    ::testing::Combine(
        ::testing::Values(ScalingCase{"part in inches to kvb", true, kInch, "part.kvb", Writer::Tesk, true},
                          ScalingCase{"part in millimetres to kvb", true, kMillimetre, "part.kvb", Writer::Tesk, false},
                          ScalingCase{"part in inches to akvb", true, kInch, "part.akvb", Writer::Tesk, true},
                          ScalingCase{"assembly in inches to akvb", false, kInch, "asm.akvb", Writer::Tesk, false},
                          ScalingCase{"assembly in inches to AKVT", false, kInch, "asm.AKVT", Writer::Tesk, false},
                          ScalingCase{"assembly in inches to kvb", false, kInch, "asm.kvb", Writer::Tesk, true},
                          ScalingCase{"v5 assembly to vlkproduct", false, kInch, "asm.vlkproduct", Writer::VelkorV5,
                                      false},
                          ScalingCase{"v5 assembly to vlkpart", false, kInch, "asm.vlkpart", Writer::VelkorV5, true},
                          ScalingCase{"part in inches to xqrm", true, kInch, "part.xqrm", Writer::Xqrm, true},
                          ScalingCase{"assembly in inches to xqrm", false, kInch, "asm.xqrm", Writer::Xqrm, false}),
        ::testing::Values(Threads::Off, Threads::On)),
    [](const auto& info) {
        // Each case appears twice, once per thread mode, and the suffix keeps the two names
        // distinct, as googletest requires.
        return mp::testing::caseName(std::get<0>(info.param).what) +
               (std::get<1>(info.param) == Threads::On ? "_kernelThreads" : "_inline");
    });

// Runs each structure test both inline and on the kernel's threads; the expected names, order and
// counts must not depend on how the tasks are scheduled.
INSTANTIATE_TEST_SUITE_P(Threads, StructureExport, ::testing::Values(Threads::Off, Threads::On), threadsName);

}  // namespace
}  // namespace zqk::ostrel::quarn::testing
