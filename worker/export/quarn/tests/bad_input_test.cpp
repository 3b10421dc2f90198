// Streams an exporter must not take at face value: no structure, objects ahead of it, a
// second structure, references to blocks that are not there, ids given twice or colliding
// in the engine's 32 bits, a cyclic structure, geometry that cannot be read. Each ends as a
// parent can rely on: code 3 and nothing written, or the file written with one message for
// each part it lacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/frame/testing/test_names.h"
#include "export/quarn/xqrm_exporter.h"
#include "export_fixture.h"
#include "zqk_api/exc/control.h"

namespace zqk::ostrel::quarn::testing {
namespace {

using parent::ExportStreamBuilder;
using parent::Placement;

using BadInput = ThreadedExport;

// A placement with only its name set; the other members keep their defaults. The tests use the
// name to tell instances of the same block apart.
Placement named(const std::wstring& name) {
    Placement placement;
    placement.name = name;
    return placement;
}

// The texts of the messages the parent received, in the order in which all() returns them.
// Comparing the whole vector also checks that no further message was sent.
std::vector<std::wstring> messages(zqk::testing::InProcessParent& parent) {
    std::vector<std::wstring> texts;
    for (const auto& message : parent.all<ExcMessage>()) texts.push_back(message->message());
    return texts;
}

TEST_P(BadInput, AStreamWithoutStructureEndsWithCodeThreeAndWritesNothing) {
    ExportStreamBuilder builder(L"product");
    const auto part = builder.addPart(L"part");
    // The part has geometry but its structure is never sent, so the end of the stage is what tells
    // the exporter that none will come.
    send(builder.geometry(part));
    send(std::make_shared<ExcStageFinished>(1));
    const RunEnd end = run<XqrmExporter>(optionsFor(target("none.xqrm")));
    EXPECT_EQ(end.kind, RunEnd::Failed);
    EXPECT_EQ(end.message, "No product structure received");
    EXPECT_FALSE(std::filesystem::exists(target("none.xqrm")));
}

TEST_P(BadInput, ObjectsAheadOfTheStructureAreExportedOnceItCame) {
    ExportStreamBuilder builder(L"product");
    const auto part = builder.addPart(L"part", {1.0, 2.0});
    // The two values given to addPart are expected back as two bodies, which shows below that the
    // early geometry arrived complete.
    builder.addReference(ExportStreamBuilder::kRoot, part);
    ExcMiscWCS wcs;
    wcs.setName(L"early");
    builder.addCoordinateSystem(part, wcs);
    // Geometry and mechanical data go out before the structure that defines their block. They have
    // to wait for it, and neither may be dropped.
    send(builder.geometry(part));
    send(builder.mechanicalData(part));
    send(builder.structurePtr());
    send(std::make_shared<ExcStageFinished>(1));
    const RunEnd end = run<XqrmExporter>(optionsFor(target("early.xqrm")));
    ASSERT_EQ(end.kind, RunEnd::Written) << end.message;
    const auto model = ::ostrel::model::readModelFile(target("early.xqrm"));
    ASSERT_EQ(model.parts.size(), 1u);
    EXPECT_EQ(model.parts[0].bodies.size(), 2u);
    ASSERT_TRUE(model.parts[0].misc);
    ASSERT_EQ(model.parts[0].misc->coordinateSystems.size(), 1u);
    EXPECT_EQ(model.parts[0].misc->coordinateSystems[0].name, "early");
}

TEST_P(BadInput, OnlyTheFirstStructureCountsAndTheParentHearsOfTheSecond) {
    ExportStreamBuilder first(L"first");
    first.addReference(ExportStreamBuilder::kRoot, first.addPart(L"a"));
    ExportStreamBuilder second(L"second");
    // The second product has two root references against one in the first. If it replaced the
    // first or were merged into it, the counts of 1 below would fail as well as the name.
    second.addReference(ExportStreamBuilder::kRoot, second.addPart(L"b"), named(L"b 1"));
    second.addReference(ExportStreamBuilder::kRoot, second.addPart(L"c"));
    auto objects = first.objects();
    // Inserted right behind the front of the first stream, so the second structure arrives while
    // the first product's other objects are still to come.
    objects.insert(objects.begin() + 1, second.structurePtr());
    send(objects);
    const RunEnd end = run<XqrmExporter>(optionsFor(target("two.xqrm")));
    ASSERT_EQ(end.kind, RunEnd::Written) << end.message;
    const auto model = ::ostrel::model::readModelFile(target("two.xqrm"));
    EXPECT_EQ(model.structure.productName, "first");
    EXPECT_EQ(model.structure.roots.size(), 1u);
    EXPECT_EQ(model.structure.references.size(), 1u);
    EXPECT_EQ(messages(task->parent), std::vector<std::wstring>{L"A second product structure was ignored."});
    // The log line and the message to the parent are worded differently, and each must appear
    // exactly once.
    EXPECT_EQ(logCount(2, "A second product structure was received; it is ignored"), 1u);
}

TEST_P(BadInput, AReferenceToAMissingBlockIsSkippedAloneAndItsLaterSiblingsStay) {
    ExportStreamBuilder builder(L"product");
    const auto sub = builder.addAssembly(L"sub");
    const auto part = builder.addPart(L"part");
    builder.addReference(ExportStreamBuilder::kRoot, sub, named(L"sub 1"));
    builder.addReference(sub, part, named(L"before"));
    // The dangling reference stands between two good ones to the same part, so the test notices if
    // the loop over the siblings stops at the missing block. The one with id 998 does the same
    // check at root level.
    builder.addReference(sub, 999, named(L"dangling"));
    builder.addReference(sub, part, named(L"after"));
    builder.addReference(ExportStreamBuilder::kRoot, 998, named(L"dangling root"));
    const auto model = exportAndRead<XqrmExporter>(builder, "dangling.xqrm");
    // References are looked up by the engine's 32-bit id, hence the narrowing of the block id.
    const auto* subReference = referenceOf(model, static_cast<std::uint32_t>(sub));
    ASSERT_TRUE(subReference);
    ASSERT_EQ(subReference->instances.size(), 2u);
    EXPECT_EQ(subReference->instances[0].name, "before");
    EXPECT_EQ(subReference->instances[1].name, "after");
    EXPECT_EQ(model.structure.roots.size(), 1u);
    EXPECT_EQ(logCount(3, "Cannot find QOBOstOutputPSReference with id: 999"), 1u);
    EXPECT_EQ(logCount(3, "Cannot find QOBOstOutputPSReference with id: 998"), 1u);
}

TEST_P(BadInput, ABlockIdGivenTwiceKeepsItsFirstBlockAndNothingOfTheSecond) {
    ExportStreamBuilder builder(L"product");
    const auto sub = builder.addAssembly(L"sub");
    const auto part = builder.addPart(L"part");
    builder.addReference(ExportStreamBuilder::kRoot, sub, named(L"sub 1"));
    builder.addReference(sub, part, named(L"first's"));
    // The twin is built by hand because it must carry an id that is already taken. It differs from
    // the first block in both its name and its one reference.
    auto twin = std::make_shared<ExcBlock>();
    twin->setId(sub);
    twin->setName(L"twin");
    auto twinReference = std::make_shared<ExcBlockReference>();
    twinReference->setBlockId(part);
    twinReference->setName(L"twin's");
    twin->addBlockReference(twinReference);
    builder.structure().addBlock(twin);
    const auto model = exportAndRead<XqrmExporter>(builder, "twice.xqrm");
    const auto* subReference = referenceOf(model, static_cast<std::uint32_t>(sub));
    ASSERT_TRUE(subReference);
    // A replaced block would be called "twin", and a merged one would have two instances instead
    // of one.
    EXPECT_EQ(subReference->name, "sub");
    ASSERT_EQ(subReference->instances.size(), 1u);
    EXPECT_EQ(subReference->instances[0].name, "first's");
}

// One way to spoil a sound structure: what names the test case, shape changes the builder after
// the common tree is in place, and message must occur somewhere in the text of the failure.
struct FailedStructure {
    const char* what;
    std::function<void(ExportStreamBuilder&)> shape;
    std::string message;
};

// Each parameter pairs a structure with a thread mode, and the override passes the mode on to the
// fixture. Two structures and two modes make four runs.
class StructureTaskFailure : public QuarnExportTest,
                             public ::testing::WithParamInterface<std::tuple<FailedStructure, Threads>> {
protected:
    Threads threads() const override { return std::get<1>(GetParam()); }
};

TEST_P(StructureTaskFailure, EndsWithCodeThreeWithItsTextAndWritesNothing) {
    // A file is already there before the run. The braces around the stream close it, so its
    // content is on disk when the exporter starts and can be compared afterwards.
    const std::filesystem::path path = target("failed.xqrm");
    { std::ofstream(path) << "earlier\n"; }
    ExportStreamBuilder builder(L"product");
    const auto sub = builder.addAssembly(L"sub");
    builder.addReference(ExportStreamBuilder::kRoot, sub);
    builder.addReference(sub, builder.addPart(L"part"));
    // The spoiling step comes last and works on the ids handed out so far: sub was added first and
    // has id 1, which the cases rely on.
    std::get<0>(GetParam()).shape(builder);
    send(builder.objects());
    const RunEnd end = run<XqrmExporter>(optionsFor(path));
    EXPECT_EQ(end.kind, RunEnd::Failed);
    EXPECT_NE(end.message.find(std::get<0>(GetParam()).message), std::string::npos) << end.message;
    // Reading back the same text shows that the failed export neither replaced nor emptied the
    // earlier file.
    EXPECT_EQ(mp::testing::readFile(path), "earlier\n");
}

// The cyclic case makes block 1 refer to itself. The other gives a part an id that differs from
// sub's only above the lower 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, StructureTaskFailure,
    ::testing::Combine(
        ::testing::Values(FailedStructure{"cyclic", [](ExportStreamBuilder& builder) { builder.addReference(1, 1); },
                                          "Cyclic product structure: block 1 \"sub\""},
                          FailedStructure{"colliding ids",
                                          [](ExportStreamBuilder& builder) {
                                              // This gives 4294967296 + 1 = 4294967297, whose
                                              // lower 32 bits are 1, the id that sub already has.
                                              builder.setNextId((std::uint64_t{1} << 32) + 1);
                                              builder.addReference(ExportStreamBuilder::kRoot, builder.addPart(L"far"));
                                          },
                                          "Blocks 1 and 4294967297 would share the engine reference id 1"}),
        ::testing::Values(Threads::Off, Threads::On)),
    [](const auto& info) {
        // GoogleTest does not accept spaces in parameter names, so the label goes through caseName
        // first. The suffix keeps the names of the two thread modes distinct, which GoogleTest
        // requires.
        return mp::testing::caseName(std::get<0>(info.param).what) +
               (std::get<1>(info.param) == Threads::On ? "_kernelThreads" : "_inline");
    });

TEST_P(BadInput, UnreadableGeometryFailsItsTaskAloneAndThePartIsWrittenWithoutIt) {
    ExportStreamBuilder builder(L"product");
    const auto good = builder.addPart(L"good");
    const auto lost = builder.addPart(L"lost");
    builder.addReference(ExportStreamBuilder::kRoot, good);
    builder.addReference(ExportStreamBuilder::kRoot, lost);
    send(builder.structurePtr());
    send(builder.geometry(good));
    auto unreadable = std::make_shared<ExcBlockGeometry>();
    unreadable->setBlockId(lost);
    // No buffer of this name is created in the test, so reading the geometry must fail although
    // its block id is valid.
    unreadable->setBufferName(L"zqk-geo-never-made");
    send(unreadable);
    send(std::make_shared<ExcStageFinished>(1));
    const RunEnd end = run<XqrmExporter>(optionsFor(target("lost.xqrm")));
    ASSERT_EQ(end.kind, RunEnd::Written) << end.message;
    // Exactly one message is expected, and it names the lost block; the good part causes none.
    EXPECT_EQ(messages(task->parent), std::vector<std::wstring>{L"Failed to read ENTITY_LIST from shared buffer. "
                                                                L"Block id: " +
                                                                std::to_wstring(lost)});
    const auto model = ::ostrel::model::readModelFile(target("lost.xqrm"));
    std::size_t bodies = 0;
    // Summing over the parts makes the check independent of their order. The good part contributes
    // its one body and the lost part none.
    for (const auto& part : model.parts) bodies += part.bodies.size();
    EXPECT_EQ(bodies, 1u);
}

TEST_P(BadInput, GeometryOfAnAssemblyOrAnUnknownBlockIsNotRead) {
    ExportStreamBuilder builder(L"product");
    const auto sub = builder.addAssembly(L"sub");
    const auto part = builder.addPart(L"part");
    builder.addReference(ExportStreamBuilder::kRoot, sub);
    builder.addReference(sub, part);
    // Both objects start as proper geometry of the part and are then pointed at another block, so
    // the block id alone decides that they are turned away.
    auto onAssembly = builder.geometry(part);
    onAssembly->setBlockId(sub);
    auto onNothing = builder.geometry(part);
    onNothing->setBlockId(777);
    send(builder.structurePtr());
    send(onAssembly);
    send(onNothing);
    send(std::make_shared<ExcStageFinished>(1));
    const RunEnd end = run<XqrmExporter>(optionsFor(target("not read.xqrm")));
    ASSERT_EQ(end.kind, RunEnd::Written) << end.message;
    // One line for the assembly and one for the unknown id 777. Both are only logged: the file is
    // written and the parent gets no message.
    EXPECT_EQ(logCount(3, "Cannot export geometry of null instance of TESK part"), 2u);
    EXPECT_TRUE(messages(task->parent).empty());
}

// TEST_P bodies run only through an instantiation; this one runs each BadInput test twice, once
// for each thread mode.
INSTANTIATE_TEST_SUITE_P(Threads, BadInput, ::testing::Values(Threads::Off, Threads::On), threadsName);

}  // namespace
}  // namespace zqk::ostrel::quarn::testing
