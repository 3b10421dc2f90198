// The older API's writer: what reaches it is what its model file holds, and the engine's own
// reader takes that file back.
#include "writer_test_support.h"

#include <cmath>

namespace connect_test {
namespace {

// Writes kernel trees and loose bodies through the older API, then reads the file back in two
// ways: directly as a model, to check structure, units and recorded options, and through the
// engine's own import, to check that the data survive the round trip. The tests cover shared
// parts, choice of format by suffix, unit conversion, flattening and the type check on options.
// Expected numbers come from the sample tree's box sizes and placements, so a change to that tree
// must be followed here.
class Writer : public WriterFolder {};

// Uses one value of each kind the options can carry: flag, real, integer, narrow text and wide
// text. The assembly test compares the recorded list by position, so the order of these calls
// matters.
QOBIOptions exporterOptions() {
    QOBIOptions options;
    options.Add(QOBIOptionName("DoSplineResurface"), QOBIValue(true));
    options.Add(QOBIOptionName("DoSplineResurfaceTolerance"), QOBIValue(0.25));
    options.Add(QOBIOptionName("Flatten"), QOBIValue(false));
    options.Add(QOBIOptionName("PreserveAssemblyStructure"), QOBIValue(std::int32_t{0}));
    options.Add(QOBIOptionName("SaveVersion"), QOBIValue("3600"));
    options.Add(QOBIOptionName("Title"), QOBIValue(L"Gr\u00fc\u00dfe"));
    return options;
}

// Follows one assembly through the writer, checks the file's own structure and option record, and
// then imports the file to compare the resulting kernel tree.
TEST_F(Writer, AssemblyFileHoldsTheTreeAndWhatReachedTheEngineAndReadsBack) {
    SampleTree tree;
    const fs::path target = m_folder / "out.akvt";
    const QOBIOptions options = exporterOptions();
    ASSERT_TRUE(writeKernel(tree.roots, target, &options).IsSuccess());

    const om::Model written = om::readModelFile(target);
    EXPECT_EQ(written.signature.kind, om::LineKind::Tesk);
    EXPECT_EQ(written.structure.productName, "Top");
    ASSERT_EQ(written.structure.roots.size(), 1u);
    const om::Reference& top = referenceNamed(written, "Top");
    EXPECT_EQ(written.structure.roots[0].target, top.id);
    EXPECT_FALSE(top.part);
    ASSERT_EQ(top.instances.size(), 3u);
    const om::Reference& sub = referenceNamed(written, "Sub");
    // The shared block is one reference placed twice; the named component keeps its name.
    EXPECT_EQ(top.instances[0].target, sub.id);
    EXPECT_EQ(top.instances[1].target, sub.id);
    EXPECT_EQ(top.instances[0].name, "left");
    // The second placement was given no component name, so it takes the name of the model it
    // places.
    EXPECT_EQ(top.instances[1].name, "Sub");
    EXPECT_EQ(top.instances[0].translation, (om::Vec3d{10, 0, 0}));
    EXPECT_EQ(top.instances[1].translation, (om::Vec3d{20, 0, 0}));
    // Colours are stored in 16 bits per channel, so a red of 1.0 becomes 65535.
    EXPECT_EQ(top.instances[0].rgb, (om::Rgb16{65535, 0, 0}));
    // Half transparent leaves an opacity of 0.5, and 0.5 * 65535 = 32767.5 is rounded up to 32768.
    EXPECT_EQ(top.instances[0].alpha, std::optional<std::uint16_t>(32768));
    // Colour and transparency belong to the one placement they were set on. Had they been stored
    // with the shared Sub, this second placement would show them too.
    EXPECT_FALSE(top.instances[1].rgb);
    EXPECT_FALSE(top.instances[1].alpha);
    ASSERT_EQ(sub.instances.size(), 1u);
    const om::Reference& bolt = referenceNamed(written, "Bolt");
    EXPECT_TRUE(bolt.part);
    EXPECT_EQ(sub.instances[0].target, bolt.id);
    EXPECT_EQ(partOf(written, bolt.id).bodies.size(), 1u);
    EXPECT_EQ(partOf(written, referenceNamed(written, "Plate").id).bodies.size(), 1u);

    ASSERT_TRUE(written.written);
    const om::WriterRecord& record = *written.written;
    EXPECT_EQ(record.call, "QOBIConverter::Convert");
    EXPECT_EQ(record.saveVersion, "3600");
    // The record keeps each option's name, type and value as text, in the order added. The type
    // tells the integer 0 from a flag or a string, which the text alone could not.
    const std::vector<std::tuple<std::string, std::int32_t, std::string>> expected{
        {"DoSplineResurface", om::FlagOption, "true"}, {"DoSplineResurfaceTolerance", om::RealOption, "0.25"},
        {"Flatten", om::FlagOption, "false"},          {"PreserveAssemblyStructure", om::IntegerOption, "0"},
        {"SaveVersion", om::TextOption, "3600"},       {"Title", om::WideTextOption, "Gr\u00fc\u00dfe"}};
    // Stops the test on a different count, since the loop below indexes the record by the expected
    // size.
    ASSERT_EQ(record.legacyOptions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [name, type, value] = expected[i];
        EXPECT_EQ(record.legacyOptions[i].name, name);
        EXPECT_EQ(record.legacyOptions[i].type, type) << name;
        EXPECT_EQ(record.legacyOptions[i].value, value) << name;
    }

    // The engine's own import: the same tree, and each part's bodies once.
    QOBITeskDocument read;
    ASSERT_TRUE(convert(target, optionsOf("BRep+Assembly"), read).IsSuccess());
    HandedModels models;
    ASSERT_TRUE(read.GetModels(models.list).IsSuccess());
    ASSERT_EQ(models.list->count(), 1);
    asm_model* readTop = (*models.list)[0];
    EXPECT_EQ(std::wstring(readTop->model_info().get_model_name()), L"Top");
    ASSERT_EQ(readTop->model_refs().size(), 3u);
    // Compares pointers: both placements must refer to one model object, not to two equal copies.
    EXPECT_EQ(readTop->model_refs()[0]->model(), readTop->model_refs()[1]->model());
    HandedEntities entities;
    ASSERT_TRUE(read.GetEntities(entities.list).IsSuccess());
    // Bolt is placed twice but its body is counted once, and Plate adds the second. Flattened data
    // would give three.
    EXPECT_EQ(entities.list->count(), 2);
}

// Loose entities have no model tree, so the writer must make a single part to hold them, whatever
// format the target's suffix selects. Each file is also imported again to see that its reader
// takes it.
TEST_F(Writer, PartEntitiesBecomeOnePartOfTheTargetsFormat) {
    ENTITY_LIST bodies;
    bodies.add(tesk::testing::makeBox(1));
    bodies.add(tesk::testing::makeBox(2));
    const struct {
        const char* name;
        om::LineKind kind;
    } targets[] = {{"p.kvb", om::LineKind::Tesk},
                   {"p.vlk4", om::LineKind::VelkorV4},
                   {"p.vlkpart", om::LineKind::VelkorV5Part},
                   {"p.vlkproduct", om::LineKind::VelkorV5Product},
                   {"p.igs", om::LineKind::Iges},
                   {"p.x_t", om::LineKind::ParasolidText},
                   {"p.X_B", om::LineKind::ParasolidBinary},
                   {"p.step", om::LineKind::Step},
                   {"p.vda", om::LineKind::VdaFs},
                   {"p.xqrm", om::LineKind::Xqrm},
                   {"p.pdf", om::LineKind::Pdf3d}};
    // The suffix alone decides the format, and the upper-case X_B row shows that its case does not
    // matter.
    for (const auto& t : targets) {
        const fs::path target = m_folder / t.name;
        ASSERT_TRUE(writeKernel(bodies, target, nullptr).IsSuccess()) << t.name;
        const om::Model written = om::readModelFile(target);
        EXPECT_EQ(written.signature.kind, t.kind) << t.name;
        ASSERT_EQ(written.structure.references.size(), 1u);
        EXPECT_TRUE(written.structure.references[0].part);
        // Bodies handed over without a model have no name to pass on, so the part is named after
        // the file without its suffix.
        EXPECT_EQ(written.structure.references[0].name, "p");
        ASSERT_EQ(written.parts.size(), 1u);
        EXPECT_EQ(written.parts[0].bodies.size(), 2u);
        // With null options writeKernel never calls SetOptions, so there is nothing to record.
        EXPECT_TRUE(written.written->legacyOptions.empty());

        QOBITeskDocument read;
        ASSERT_TRUE(convert(target, optionsOf("BRep"), read).IsSuccess()) << t.name;
        HandedEntities entities;
        ASSERT_TRUE(read.GetEntities(entities.list).IsSuccess());
        EXPECT_EQ(entities.list->count(), 2) << t.name;
    }
    // The bodies stay the caller's after every write. Left alive, they would fail the live entity
    // count in TearDown.
    api_del_entity_list(bodies);
}

// Units of the data handed over and of the target: translations and bodies are converted.
TEST_F(Writer, CoordinatesAreConvertedToTheTargetsUnits) {
    const struct {
        QOBIUnitValue source;
        std::optional<QOBIUnitValue> target;
        // Multiplies a source length to give the target length: an inch is 25.4 millimetres, and a
        // metre is 1000 / 25.4, about 39.37 inches.
        double factor;
        std::int32_t fileUnits;
    } cases[] = {
        {QOBIUnitValue::Millimetre, QOBIUnitValue::Metre, 0.001, 7},
        {QOBIUnitValue::Inch, QOBIUnitValue::Millimetre, 25.4, 4},
        {QOBIUnitValue::Metre, QOBIUnitValue::Inch, 1000.0 / 25.4, 8},
        {QOBIUnitValue::Foot, std::nullopt, 1.0, 9},  // no target unit: the source's
        {QOBIUnitValue::Centimetre, QOBIUnitValue::Centimetre, 1.0, 5},
    };
    SampleTree tree;
    for (const auto& c : cases) {
        // Every row writes over the same file, so a successful write must also replace an existing
        // target.
        const fs::path target = m_folder / "units.stp";
        ASSERT_TRUE(writeKernel(tree.roots, target, nullptr, {c.source, c.target}).IsSuccess());
        const om::Model written = om::readModelFile(target);
        EXPECT_EQ(written.units, c.fileUnits);
        EXPECT_EQ(written.written->units, c.fileUnits);
        // The file's units are the target's, while the source unit is kept in the writer's record.
        EXPECT_EQ(written.written->sourceUnits, static_cast<std::int32_t>(c.source));
        const om::Reference& top = referenceNamed(written, "Top");
        // Sub's second placement is at x 20, so millimetres to metres gives 0.02. The tolerance
        // scales with the factor to stay equally strict for small and large results.
        EXPECT_NEAR(top.instances[1].translation[0], 20 * c.factor, 1e-9 * c.factor);
        // The factor goes into translations and bodies, not into the matrix. A scale here as well
        // would convert the geometry below it twice.
        EXPECT_EQ(top.instances[1].matrix, om::kIdentity3d);
        const om::Part& plate = partOf(written, referenceNamed(written, "Plate").id);
        // Plate is a box of 3, so its farthest z is 3 times the factor, for example 76.2 from
        // inches to millimetres.
        EXPECT_NEAR(farthestCorner(plate.bodies[0]).z(), 3 * c.factor, 1e-9 * c.factor);
    }
    // A number outside the known units must be refused instead of being written with some default
    // factor.
    EXPECT_FALSE(writeKernel(tree.roots, m_folder / "bad.stp", nullptr, {static_cast<QOBIUnitValue>(99), std::nullopt})
                     .IsSuccess());

    // Entities handed over are converted in the file; the caller's stay where they were.
    ENTITY_LIST bodies;
    bodies.add(tesk::testing::makeBox(2));
    ASSERT_TRUE(writeKernel(bodies, m_folder / "lone.x_t", nullptr, {QOBIUnitValue::Millimetre, QOBIUnitValue::Metre})
                    .IsSuccess());
    // A box of 2 millimetres ends at 0.002 in metres.
    EXPECT_NEAR(farthestCorner(om::readModelFile(m_folder / "lone.x_t").parts[0].bodies[0]).x(), 0.002, 1e-15);
    // A null transform shows that the conversion did not place a scale on the caller's own body.
    EXPECT_EQ(static_cast<BODY*>(bodies[0])->transform(), nullptr);
    api_del_entity_list(bodies);
}

// Flattening drops the assembly, so each body must carry the product of all placements from the
// root down to it. A body reached by two paths appears twice.
TEST_F(Writer, FlattenPlacesEveryBodyByTheReferencesOnItsPath) {
    SampleTree tree;
    QOBIOptions flatten;
    flatten.Add(QOBIOptionName("Flatten"), QOBIValue(true));
    const fs::path target = m_folder / "flat.vda";
    ASSERT_TRUE(
        writeKernel(tree.roots, target, &flatten, {QOBIUnitValue::Millimetre, QOBIUnitValue::Centimetre}).IsSuccess());
    const om::Model written = om::readModelFile(target);
    ASSERT_EQ(written.structure.references.size(), 1u);
    EXPECT_TRUE(written.structure.references[0].part);
    // The single part takes the name of the root model, not that of the file.
    EXPECT_EQ(written.structure.references[0].name, "Top");
    ASSERT_EQ(written.parts.size(), 1u);
    const auto& bodies = written.parts[0].bodies;
    // Bolt comes once for each placement of Sub, and Plate once.
    ASSERT_EQ(bodies.size(), 3u);
    // Bolt (box 1) at y 1 in Sub, Sub at x 10 and x 20; Plate (box 3) at z 5; in centimetres.
    const std::vector<std::array<double, 3>> corners{{1.1, 0.2, 0.1}, {2.1, 0.2, 0.1}, {0.3, 0.3, 0.8}};
    // For the first body the corner (1, 1, 1) moves by y 1 and then x 10 to (11, 2, 1)
    // millimetres, which is (1.1, 0.2, 0.1) in centimetres. The comparison by index also fixes the
    // order of the bodies to that of the tree.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const QOBposition corner = farthestCorner(bodies[i]);
        EXPECT_NEAR(corner.x(), corners[i][0], 1e-12) << i;
        EXPECT_NEAR(corner.y(), corners[i][1], 1e-12) << i;
        EXPECT_NEAR(corner.z(), corners[i][2], 1e-12) << i;
    }

    // Read back, flattened data is one part's placed bodies.
    QOBITeskDocument read;
    ASSERT_TRUE(convert(target, optionsOf("BRep"), read).IsSuccess());
    HandedEntities entities;
    ASSERT_TRUE(read.GetEntities(entities.list).IsSuccess());
    // The import must not merge the two placed Bolts again: unlike the assembly above, these are
    // separate bodies.
    EXPECT_EQ(entities.list->count(), 3);
}

// Each option the converter reads takes values of its own types only.
TEST_F(Writer, SetOptionsRefusesAValueOfTheWrongTypeForItsName) {
    const struct {
        const char* name;
        QOBIValue value;
        bool taken;
    } cases[] = {
        {"Flatten", QOBIValue(true), true},
        {"Flatten", QOBIValue(std::int32_t{1}), false},
        {"Flatten", QOBIValue("true"), false},
        {"SaveVersion", QOBIValue("AP242"), true},
        {"SaveVersion", QOBIValue(std::int32_t{380}), true},
        {"SaveVersion", QOBIValue(3.5), false},
        {"SaveVersion", QOBIValue(L"AP242"), false},
        {"PreserveAssemblyStructure", QOBIValue(std::int32_t{0}), true},
        {"PreserveAssemblyStructure", QOBIValue(false), false},
        {"DoSplineResurfaceTolerance", QOBIValue(0.01), true},
        {"DoSplineResurfaceTolerance", QOBIValue(std::int32_t{1}), false},
        {"SplitPeriodic", QOBIValue(false), true},
        {"SplitPeriodic", QOBIValue(), false},
        {"BackgroundColor", QOBIValue("00ff7f"), true},
        {"BackgroundColor", QOBIValue("00FF7F"), true},
        {"BackgroundColor", QOBIValue("0ff7f"), false},  // a channel without its leading zero
        {"BackgroundColor", QOBIValue("00ff7f0"), false},
        {"BackgroundColor", QOBIValue("00ff7g"), false},
        {"BackgroundColor", QOBIValue(L"00ff7f"), false},
        {"Representation", QOBIValue(L"BRep"), true},
        {"Representation", QOBIValue(true), false},
        {"SomethingElse", QOBIValue(std::int32_t{7}), true},  // not read: journaled only
    };
    ENTITY_LIST nothing;
    for (const auto& c : cases) {
        QOBIOptions options;
        // A valid entry goes first, so the check has to look beyond the start of the list. In the
        // Flatten rows the name then appears twice, and a wrong later value must still be refused.
        options.Add(QOBIOptionName("Flatten"), QOBIValue(false));
        options.Add(QOBIOptionName(c.name), c.value);
        QOBITeskDocument source(nothing);
        QOBIConverter converter;
        const QOBIResult result = converter.SetOptions(options);
        EXPECT_EQ(result.IsSuccess(), c.taken) << c.name << " of type " << c.value.GetType();
        if (!c.taken) {
            // The message must name the refused option, since a list can hold many.
            EXPECT_NE(std::string(result.GetMessage()).find(c.name), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace connect_test
