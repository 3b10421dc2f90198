// The received stream as kernel data: models per block, references with placement, colour,
// transparency and name, part entities, and what the exporter does with input it cannot
// place. The engine's write is left out (receiveAndBuild).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/frame/exceptions.h"
#include "export/connect/vda_exporter.h"
#include "core/frame/testing/test_names.h"
#include "export_fixture.h"
#include "tesk/attributes.h"

namespace zqk::ostrel::connect::testing {
namespace {

using parent::ExportStreamBuilder;
using parent::Placement;

Placement at(double x, double y = 0, bool turned = false) {
    Placement placement;
    placement.x = x;
    placement.y = y;
    placement.rotateQuarterTurn = turned;
    return placement;
}

Placement named(const std::wstring& name, double x = 0) {
    Placement placement = at(x);
    placement.name = name;
    return placement;
}

// The channels are 16 bits wide, so a test can also send values above 255. Alpha stays unset here,
// as colour and alpha have separate flags.
Placement coloured(std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    Placement placement;
    placement.hasRGB = true;
    placement.red = red;
    placement.green = green;
    placement.blue = blue;
    return placement;
}

Placement withAlpha(std::uint16_t alpha) {
    Placement placement;
    placement.hasAlpha = true;
    placement.alpha = alpha;
    return placement;
}

// The model still belongs to the exporter, whose destructor cleans up the tree, so the exporter
// must outlive the returned pointer.
asm_model* rootOf(const IExporter& exporter) {
    EXPECT_TRUE(exporter.rootModels());
    EXPECT_EQ(exporter.rootModels()->count(), 1);
    return (*exporter.rootModels())[0];
}

std::wstring modelName(const asm_model* model) { return model->model_info().get_model_name(); }

// The name of the component one reference deep whose path is `reference`.
std::wstring componentName(asm_model* parent, ASM_MODEL_REF* reference) {
    component_handle_list components;
    asm_get_options request;
    request.set_request(0);
    EXPECT_TRUE(asmi_model_get_components(parent, components, &request).ok());
    for (component_handle* component : components)
        if (component->get_path().size() == 1 && component->get_path().front() == reference)
            return component->get_name();
    // A fatal assertion needs a function returning void, so this records the failure and an empty
    // name is returned.
    ADD_FAILURE() << "no component for the reference";
    return {};
}

// Walks the entity's linked list of attributes and returns the first render attribute, or null
// when there is none.
const ATTRIB_RENDER* renderOf(const ENTITY* entity) {
    for (ATTRIB* attribute = entity->attrib(); attribute; attribute = attribute->next())
        if (auto render = dynamic_cast<const ATTRIB_RENDER*>(attribute)) return render;
    return nullptr;
}

using AssemblyBuilding = ConnectExportTest;

// The root refers to "sub" twice, and "sub" holds one part with two bodies. The second reference
// must reuse the model made for the first without filling it again.
TEST_F(AssemblyBuilding, ASharedBlockIsOneModelPlacedTwiceWithItsChildrenOnce) {
    ExportStreamBuilder stream(L"product");
    const auto sub = stream.addAssembly(L"sub");
    const auto part = stream.addPart(L"bolt", {1.0, 2.0});
    stream.addReference(sub, part, at(5));
    stream.addReference(ExportStreamBuilder::kRoot, sub, at(1, 0, true));
    stream.addReference(ExportStreamBuilder::kRoot, sub, at(0, 2));
    send(stream.objects());
    auto exporter = build<VdaExporter>();

    asm_model* root = rootOf(*exporter);
    EXPECT_EQ(modelName(root), L"product");
    ASSERT_EQ(root->model_refs().size(), 2u);
    asm_model* subModel = root->model_refs()[0]->model();
    // Comparing pointers shows that the model is shared; two equal copies would fail here.
    EXPECT_EQ(root->model_refs()[1]->model(), subModel);
    EXPECT_EQ(modelName(subModel), L"sub");
    // Adding the children again on the second visit to "sub" would give two references here.
    ASSERT_EQ(subModel->model_refs().size(), 1u);
    asm_model* partModel = subModel->model_refs()[0]->model();
    EXPECT_EQ(modelName(partModel), L"bolt");
    EXPECT_EQ(partModel->entities().count(), 2) << "both bodies of the part";

    const TRANSFORM* turned = root->model_refs()[0]->transform();
    ASSERT_TRUE(turned);
    // The signs fix the direction of the quarter turn: the opposite turn would swap 1 and -1.
    EXPECT_DOUBLE_EQ(turned->transform().affine().element(0, 1), 1.0);
    EXPECT_DOUBLE_EQ(turned->transform().affine().element(1, 0), -1.0);
    EXPECT_DOUBLE_EQ(turned->transform().translation().x(), 1.0);
    ASSERT_TRUE(root->model_refs()[1]->transform());
    EXPECT_DOUBLE_EQ(root->model_refs()[1]->transform()->transform().translation().y(), 2.0);
}

// One placement and what its reference must carry. The colour values are compared only when rgbSet
// is true, and transparency only when transparencySet is true.
struct ColourCase {
    const char* what;
    Placement placement;
    bool rgbSet;
    double red, green, blue;
    bool transparencySet;
    double transparency;
};

class ReferenceColours : public ConnectExportTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ReferenceColours, ChannelsAndAlphaBecomeTheReferencesColourAndTransparencyWithinZeroToOne) {
    const ColourCase& c = GetParam();
    ExportStreamBuilder stream(L"product");
    stream.addReference(ExportStreamBuilder::kRoot, stream.addPart(L"part"), c.placement);
    send(stream.objects());
    auto exporter = build<VdaExporter>();
    ENTITY* reference = rootOf(*exporter)->model_refs().at(0);

    rgb_color colour;
    int found = 0;
    ASSERT_TRUE(api_rh_get_entity_rgb(reference, colour, 0, found).ok());
    // Checked in both directions: a placement without RGB must leave the reference without a
    // colour, not give it a default one.
    EXPECT_EQ(found == 1, c.rgbSet);
    if (c.rgbSet) {
        EXPECT_DOUBLE_EQ(colour.red(), c.red);
        EXPECT_DOUBLE_EQ(colour.green(), c.green);
        EXPECT_DOUBLE_EQ(colour.blue(), c.blue);
    }
    const ATTRIB_RENDER* render = renderOf(reference);
    // Fatal on a mismatch, so the value below is read only where an attribute is both expected and
    // present.
    ASSERT_EQ(render != nullptr, c.transparencySet);
    if (render) {
        EXPECT_DOUBLE_EQ(render->transparency(), c.transparency);
    }
}

// A channel becomes value / 255, so 51 gives 0.2, and 300 or 65535 is held at 1.0. Transparency
// runs against alpha: 255 gives 0.0, 0 gives 1.0, and 300 is held at 0.0 instead of going
// negative. Colour and alpha are set independently, so each case with one of them expects the
// other to be absent.
INSTANTIATE_TEST_SUITE_P(Cases, ReferenceColours,
                         ::testing::Values(ColourCase{"none", Placement{}, false, 0, 0, 0, false, 0},
                                           ColourCase{"channels", coloured(255, 0, 51), true, 1.0, 0.0, 0.2, false, 0},
                                           ColourCase{"channel above 255", coloured(300, 65535, 0), true, 1.0, 1.0, 0.0,
                                                      false, 0},
                                           ColourCase{"opaque", withAlpha(255), false, 0, 0, 0, true, 0.0},
                                           ColourCase{"clear", withAlpha(0), false, 0, 0, 0, true, 1.0},
                                           ColourCase{"alpha above 255", withAlpha(300), false, 0, 0, 0, true, 0.0}),
                         [](const auto& info) { return mp::testing::caseName(info.param.what); });

// One part is placed three times under the root and once inside "sub", so all four instances share
// a model. Their names can differ only if each name is tied to its reference and not to the model.
TEST_F(AssemblyBuilding, EachNamedInstanceKeepsItsOwnNameAndNamesStayInTheirSubAssembly) {
    ExportStreamBuilder stream(L"product");
    const auto part = stream.addPart(L"pin");
    const auto sub = stream.addAssembly(L"sub");
    stream.addReference(sub, part, named(L"inner pin"));
    stream.addReference(ExportStreamBuilder::kRoot, part, named(L"left pin"));
    stream.addReference(ExportStreamBuilder::kRoot, part, named(L"right pin", 1));
    stream.addReference(ExportStreamBuilder::kRoot, part, at(2));
    stream.addReference(ExportStreamBuilder::kRoot, sub, named(L"sub one"));
    send(stream.objects());
    auto exporter = build<VdaExporter>();

    asm_model* root = rootOf(*exporter);
    const auto& refs = root->model_refs();
    ASSERT_EQ(refs.size(), 4u);
    EXPECT_EQ(componentName(root, refs[0]), L"left pin");
    EXPECT_EQ(componentName(root, refs[1]), L"right pin");
    EXPECT_EQ(componentName(root, refs[2]), L"pin") << "an unnamed instance keeps the kernel's name";
    EXPECT_EQ(componentName(root, refs[3]), L"sub one");
    // The inner name is looked up from the sub-assembly's own model, where the pin is one
    // reference deep; seen from the root its path would be longer.
    asm_model* subModel = refs[3]->model();
    EXPECT_EQ(componentName(subModel, subModel->model_refs().at(0)), L"inner pin");
}

// The geometry comes first and has to wait in m_pendingObjects. No further geometry follows the
// structure, so the three bodies must be placed without another one arriving to release them.
TEST_F(AssemblyBuilding, GeometrySentBeforeTheStructureIsPlacedWhenTheStageEnds) {
    ExportStreamBuilder stream(L"product");
    const auto part = stream.addPart(L"early", {1.0, 1.5, 2.0});
    stream.addReference(ExportStreamBuilder::kRoot, part);
    send(stream.geometry(part));
    send(stream.structurePtr());
    send(std::make_shared<ExcStageFinished>(3));
    auto exporter = build<VdaExporter>();
    EXPECT_EQ(rootOf(*exporter)->model_refs().at(0)->model()->entities().count(), 3);
}

// Two geometries arrive for the same block: the first with two boxes, the second with one. Only
// the second may remain, and the first must be gone while the exporter is still alive.
TEST_F(AssemblyBuilding, APartStructureWritesTheLastGeometryAndFreesTheOneItReplaced) {
    ExportStreamBuilder stream(L"part", true);
    const auto part = stream.addPart(L"part", {1.0, 2.0});
    // Measures how many live entities one box costs, as a box consists of more than one kernel
    // entity or may come to. The probe is deleted again so that it does not show up in the
    // fixture's check for leftovers.
    std::size_t before = tesk::testing::liveEntityCount();
    ENTITY_LIST probe;
    probe.add(tesk::testing::makeBox(3.0));
    const std::size_t oneBox = tesk::testing::liveEntityCount() - before;
    api_del_entity_list(probe);
    // The baseline is taken again after the probe is gone, so the later difference counts only
    // what this run adds.
    before = tesk::testing::liveEntityCount();
    send(stream.structurePtr());
    send(stream.geometry(part));
    auto later = std::make_shared<ExcBlockGeometry>();
    {
        ENTITY_LIST one;
        one.add(tesk::testing::makeBox(3.0));
        ASSERT_TRUE(later->setGeometry(one, true));
        // The test's own box can go once setGeometry has returned, because the exporter reads the
        // geometry from the buffer. Left alive, it would be counted below as if the exporter held
        // it.
        api_del_entity_list(one);
    }
    later->setBlockId(part);
    send(later);
    send(std::make_shared<ExcStageFinished>(1));
    auto exporter = build<VdaExporter>();
    // A part structure makes no model tree: its bodies are kept as a plain entity list.
    EXPECT_FALSE(exporter->rootModels());
    ASSERT_TRUE(exporter->partEntities());
    EXPECT_EQ(exporter->partEntities()->count(), 1);
    // Keeping the two replaced boxes as well would make this three times oneBox.
    EXPECT_EQ(tesk::testing::liveEntityCount() - before, oneBox)
        << "the replaced bodies are deleted, not kept to the end";
    EXPECT_TRUE(logHas("the earlier one is deleted"));
}

// The geometry names a buffer that was never created, so reading it fails. The run must carry on
// to the stage end and report the loss in two places: a log line with the block's id and a count
// in the message.
TEST_F(AssemblyBuilding, UnreadableGeometryIsLoggedWithItsBlockAndReportedInTheMessage) {
    ExportStreamBuilder stream(L"product");
    const auto part = stream.addPart(L"lost");
    stream.addReference(ExportStreamBuilder::kRoot, part);
    auto broken = std::make_shared<ExcBlockGeometry>();
    broken->setBlockId(part);
    broken->setBufferName(L"zqk-geo-never-made");
    send(stream.structurePtr());
    send(broken);
    send(std::make_shared<ExcStageFinished>(1));
    // The capture has to exist before build, since the lines of interest are logged during the
    // run.
    mz_voy::testing::LogCapture log;
    auto exporter = build<VdaExporter>();
    EXPECT_EQ(log.count(2, "Failed to read ENTITY_LIST from shared buffer. Block id: " + std::to_string(part)), 1u);
    ASSERT_TRUE(exporter->message());
    EXPECT_NE(exporter->message()->find(L"1 block geometry could not be read"), std::wstring::npos);
}

// Each structure has its own root name, so the name of the single root model tells which one was
// built. The second must leave a log line and a note for the caller, but must not end the run.
TEST_F(AssemblyBuilding, ASecondStructureIsIgnoredAndReported) {
    ExportStreamBuilder first(L"first");
    first.addReference(ExportStreamBuilder::kRoot, first.addPart(L"a"));
    ExportStreamBuilder second(L"second");
    second.addReference(ExportStreamBuilder::kRoot, second.addPart(L"b"));
    send(first.structurePtr());
    send(second.structurePtr());
    send(std::make_shared<ExcStageFinished>(1));
    mz_voy::testing::LogCapture log;
    auto exporter = build<VdaExporter>();
    EXPECT_EQ(modelName(rootOf(*exporter)), L"first");
    EXPECT_EQ(log.count(2, "second product structure"), 1u);
    ASSERT_TRUE(exporter->message());
    EXPECT_NE(exporter->message()->find(L"second product structure was ignored"), std::wstring::npos);
}

// The cycle is outer to inner and back to outer, reached from the root. The error must give both
// the id and the name of the block where it is found.
TEST_F(AssemblyBuilding, ACyclicStructureEndsTheRunNamingTheBlockBeforeAnyModelIsMade) {
    ExportStreamBuilder stream(L"product");
    const auto outer = stream.addAssembly(L"outer");
    const auto inner = stream.addAssembly(L"inner");
    stream.addReference(ExportStreamBuilder::kRoot, outer);
    stream.addReference(outer, inner);
    stream.addReference(inner, outer);
    send(stream.objects());
    const std::size_t models = tesk::testing::liveModelCount();
    // Declared outside the try so that it is still alive when the models are counted: any model it
    // had made and kept would then show up, whereas a destroyed exporter would already have
    // cleaned up.
    VdaExporter exporter;
    try {
        exporter.receiveAndBuild({});
        FAIL() << "a cyclic structure was built";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("block " + std::to_string(outer) + " \"outer\""), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(tesk::testing::liveModelCount(), models);
}

// The structure of a deep chain is longer than a parent's queue holds, and nothing reads it
// before the run.
class DeepStructure : public ConnectExportTest {
protected:
    // Set in the constructor because SetUp creates the in-process application with this shape; a
    // value set in the test body would come too late.
    DeepStructure() { inQueueShape = {1024, 64 * 1024}; }
};

TEST_F(DeepStructure, ADeepChainIsBuiltWithoutRecursion) {
    // The walks keep their own stacks; the kernel's ring check makes a chain cost depth squared,
    // which bounds the depth a test can afford.
    constexpr int kDepth = 5000;
    auto stream = ExportStreamBuilder::deepChain(kDepth);
    send(stream.structurePtr());
    send(std::make_shared<ExcStageFinished>(1));
    auto exporter = build<VdaExporter>();
    asm_model* model = rootOf(*exporter);
    int depth = 0;
    // The check also walks down in a loop, so the test itself does not use stack in proportion to
    // the depth.
    while (!model->model_refs().empty()) {
        model = model->model_refs().front()->model();
        ++depth;
    }
    // With 5000 as the depth there are 5001 steps from the root, the last of which reaches "leaf".
    EXPECT_EQ(depth, kDepth + 1);
    EXPECT_EQ(modelName(model), L"leaf");
}

// The root refers twice to "sub", whose model cannot be made, and once to "other". Losing one
// block may cost its references and children but not its siblings.
TEST_F(AssemblyBuilding, ABlockWhoseModelFailsIsSkippedWithItsChildrenAndTheRestIsBuilt) {
    ExportStreamBuilder stream(L"product");
    const auto sub = stream.addAssembly(L"sub");
    stream.addReference(sub, stream.addPart(L"inner"));
    stream.addReference(ExportStreamBuilder::kRoot, sub);
    stream.addReference(ExportStreamBuilder::kRoot, sub);
    stream.addReference(ExportStreamBuilder::kRoot, stream.addPart(L"other"));
    send(stream.objects());
    tesk::testing::failCall("asmi_model_create", 2);  // the root is the first, "sub" the second
    mz_voy::testing::LogCapture log;
    auto exporter = build<VdaExporter>();
    EXPECT_EQ(log.count(2, "Failed to get/create asm_model*"), 2u) << "once per reference to the block";
    asm_model* root = rootOf(*exporter);
    // Only "other" is left. Had the second reference to "sub" managed to create the model after
    // all, there would be two references here.
    ASSERT_EQ(root->model_refs().size(), 1u);
    EXPECT_EQ(modelName(root->model_refs()[0]->model()), L"other");
}

// The same stream is built twice, first normally and then with the kernel refusing the first
// block's two boxes. The difference in live entities shows whether the refused boxes were deleted
// during the run or merely kept until the exporter went away.
TEST_F(AssemblyBuilding, GeometryTheKernelRefusesIsDeletedAtOnceAndTheOtherBlocksGetTheirs) {
    std::size_t before = tesk::testing::liveEntityCount();
    ENTITY_LIST probe;
    probe.add(tesk::testing::makeBox(3.0));
    const std::size_t oneBox = tesk::testing::liveEntityCount() - before;
    api_del_entity_list(probe);

    // What the exporter holds for the same stream with and without the refusal.
    std::size_t held[2] = {0, 0};
    // The order does not matter to the result, since the exporter is local to the loop body and
    // frees its models before the next round starts.
    for (bool refuse : {false, true}) {
        ExportStreamBuilder stream(L"product");
        const auto first = stream.addPart(L"first", {1.0, 2.0});
        stream.addReference(ExportStreamBuilder::kRoot, first);
        stream.addReference(ExportStreamBuilder::kRoot, stream.addPart(L"second", {3.0}));
        send(stream.objects());
        if (refuse) tesk::testing::failCall("entity_mgr::add_entities", 1);  // the first block's geometry
        mz_voy::testing::LogCapture log;
        // Taken after sending, so that whatever the sending side still holds is part of the
        // baseline and only the exporter's share is measured.
        before = tesk::testing::liveEntityCount();
        auto exporter = build<VdaExporter>();
        // The flag serves as the index: held[0] is the normal run and held[1] the refused one.
        // Both are measured while the exporter is alive.
        held[refuse] = tesk::testing::liveEntityCount() - before;
        EXPECT_EQ(log.count(2, "The kernel refused the geometry of block " + std::to_string(first) +
                                   "; its entities are deleted"),
                  refuse ? 1u : 0u);
        asm_model* root = rootOf(*exporter);
        ASSERT_EQ(root->model_refs().size(), 2u);
        // The refused block keeps its model and its reference and merely has no bodies; the second
        // block is not affected.
        EXPECT_EQ(root->model_refs()[0]->model()->entities().count(), refuse ? 0 : 2);
        EXPECT_EQ(root->model_refs()[1]->model()->entities().count(), 1);
    }
    // Models, references and the second part cost the same in both runs and cancel out, which
    // leaves the two refused boxes.
    EXPECT_EQ(held[0] - held[1], 2 * oneBox) << "the refused bodies belong to no model: deleted at once";
}

// Unlike a failing block further down, the root has nothing above it to which the rest could be
// attached, so its failure must end the run instead of being skipped.
TEST_F(AssemblyBuilding, ARootModelTheKernelCannotMakeEndsTheRun) {
    ExportStreamBuilder stream(L"product");
    stream.addReference(ExportStreamBuilder::kRoot, stream.addPart(L"p"));
    send(stream.structurePtr());  // the run ends here: nothing after it would be read
    tesk::testing::failCall("asmi_model_create", 1);
    VdaExporter exporter;
    // EXPECT_THROW checks only the type, so the inner handler compares the text and then throws
    // the exception on for the outer check.
    EXPECT_THROW(
        {
            try {
                exporter.receiveAndBuild({});
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "Internal error in product structure exporter.");
                throw;
            }
        },
        std::runtime_error);
}

// Goes through run and not receiveAndBuild, so the whole path including the write step is covered.
// With neither a structure nor geometry received, the caller must get this exact text and not an
// empty file.
TEST_F(AssemblyBuilding, AStreamThatStartsWithAStageEndHasNothingToExport) {
    send(std::make_shared<ExcStageFinished>(2));
    VdaExporter exporter;
    try {
        exporter.run({});
        FAIL() << "nothing was there to export";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "No data provided for export");
    }
}

}  // namespace
}  // namespace zqk::ostrel::connect::testing
