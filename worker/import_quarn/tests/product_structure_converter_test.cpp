// The product-structure converter as the parent sees it: the engine reads a model file, the
// converter walks what it read, and the parent view decodes the out queue.
#include "core/frame/exceptions.h"
#include "core/frame/testing/test_folder.h"
#include "core/spine/testing/in_process_parent.h"
#include "mz_voy/testing/log_capture.h"
#include "ostrel/model/generator.h"
#include "ostrel/model/model_io.h"
#include "ostrel/test_hooks.h"
#include "import_quarn/testing/test_importer.h"
#include "model_files.h"
#include "received_objects.h"
#include "zqk_api/exc/control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace zqk::ostrel::quarn {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;
using testing::TestImporter;

// Keeps the order and the repeats of the list, so callers can check both with ElementsAre.
std::vector<std::wstring> namesOf(const ExcBlockReferenceList& references) {
    std::vector<std::wstring> names;
    for (const auto& reference : references) names.push_back(reference->name());
    return names;
}

// Runs one conversion per call through a shared importer and an in-process task whose parent side
// holds the queue. googletest builds a new fixture for each test, so importer messages and queued
// objects don't carry over between tests, while the engine hooks are reached through free
// functions and need their own reset.
class ProductStructureConverter : public ::testing::Test {
protected:
    // Reset on both sides of a test: before it, so that no failure armed elsewhere is met here,
    // and after it, so that a call armed with failCall doesn't reach the next test.
    void SetUp() override { ::ostrel::testing::reset(); }
    void TearDown() override { ::ostrel::testing::reset(); }

    // Converts first and then drains, so the result holds what went out since the last drain. The
    // importer stays the same between calls, which lets a test see what it accumulates.
    Received convert(const std::filesystem::path& file) {
        importer.convertStructure(file);
        return classify(task.parent.drain());
    }
    // Uses EXPECT because the ASSERT macros only work in functions returning void. A wrong count
    // therefore doesn't stop the test, and callers check the pointer for null before using it.
    std::shared_ptr<ExcProductStructure> structureOf(const std::string& model) {
        Received received = convert(modelFile(model));
        EXPECT_EQ(received.structures.size(), 1u);
        return received.structure();
    }

    // Members are built in this order and destroyed in reverse, so the task exists before the
    // importer and outlives it.
    zqk::testing::InProcessTask task;
    TestImporter importer;
};

// The blocks in the order of their first discovery, each after the blocks first reached
// beneath it, worked out from the model file itself.
std::vector<std::uint64_t> postOrderOf(const ::ostrel::model::Structure& structure) {
    // The pointers lead into the caller's structure, which must stay in place during the walk.
    std::map<std::uint32_t, const ::ostrel::model::Reference*> byId;
    for (const auto& reference : structure.references) byId[reference.id] = &reference;
    std::set<std::uint32_t> seen;
    std::vector<std::uint64_t> order;
    // A std::function rather than a plain lambda, because the body calls itself by name.
    std::function<void(std::uint32_t)> visit = [&](std::uint32_t id) {
        // The id is marked before its instances are followed, so a shared block is listed once and
        // a cycle would end here.
        if (!seen.insert(id).second) return;
        // An instance whose target has no reference makes at() throw, which fails the test instead
        // of leaving a gap in the order.
        for (const auto& instance : byId.at(id)->instances) visit(instance.target);
        // Added after everything beneath it. A root 1 with instances of 2, 2, 2, 3, 3 gives 2, 3,
        // 1.
        order.push_back(id);
    };
    for (const auto& root : structure.roots) visit(root.target);
    return order;
}

// Compares the received blocks with the generated model still in memory, so the expected values
// don't pass through the converter.
TEST_F(ProductStructureConverter, GeneratedAssemblyGivesOneBlockPerReferenceInPostOrder) {
    ::ostrel::model::GeneratorOptions options;
    options.parts = 9;
    options.depth = 5;
    options.sharedUses = 6;
    options.bodies = 0;
    options.meshFaces = 0;
    const auto set = ::ostrel::model::generateSet(options);
    const auto paths = ::ostrel::model::writeSet(set, mp::testing::testFolder("import_quarn"));
    // A reference into set, which must therefore live until the last comparison.
    const auto& model = set.front().model.structure;

    const auto structure = convert(paths.front()).structure();
    ASSERT_NE(structure, nullptr);

    std::vector<std::uint64_t> blockIds;
    for (const auto& block : structure->blocks()) blockIds.push_back(block->id());
    // Comparing whole vectors also catches a block that is missing, sent twice or out of place.
    // Both sides hold 64-bit ids, though the model's own are 32-bit.
    EXPECT_EQ(blockIds, postOrderOf(model));

    // Each block holds one reference per instance of its engine reference, in their order,
    // and every reference points at a block that was sent.
    for (const auto& reference : model.references) {
        // Asks for every reference in the model, so this also relies on the generator leaving none
        // unreachable from the roots.
        const auto block = structure->getBlockById(reference.id);
        ASSERT_NE(block, nullptr) << reference.name;
        // Must stop the test on a mismatch, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(block->blockReferences().size(), reference.instances.size()) << reference.name;
        for (std::size_t i = 0; i < reference.instances.size(); ++i) {
            EXPECT_EQ(block->blockReferences()[i]->blockId(), reference.instances[i].target);
            EXPECT_NE(structure->getBlockById(reference.instances[i].target), nullptr);
        }
    }
    ASSERT_EQ(structure->rootBlockReferences().size(), model.roots.size());
    EXPECT_EQ(structure->rootBlockReferences()[0]->blockId(), model.roots[0].target);
}

TEST_F(ProductStructureConverter, APartUsedThreeTimesIsOneBlockWithThreeReferences) {
    const auto structure = structureOf("three_uses.vlkproduct");
    ASSERT_NE(structure, nullptr);
    ASSERT_EQ(structure->blocks().size(), 3u);

    const auto frame = structure->getBlockById(1);
    ASSERT_NE(frame, nullptr);
    std::vector<std::uint64_t> targets;
    for (const auto& reference : frame->blockReferences()) targets.push_back(reference->blockId());
    // Block 2 is reached three times and block 3 twice, yet with the frame they make only the
    // three blocks counted above.
    EXPECT_THAT(targets, ElementsAre(2, 2, 2, 3, 3));
    EXPECT_THAT(namesOf(frame->blockReferences()), ElementsAre(L"left", L"middle", L"right", L"first", L"second"));

    // The reference's name, or the first instance's when the reference has none.
    EXPECT_EQ(structure->getBlockById(2)->name(), L"Pin");
    EXPECT_EQ(structure->getBlockById(3)->name(), L"first");
    EXPECT_TRUE(structure->getBlockById(2)->isPart());
    EXPECT_FALSE(frame->isPart());
}

// Bolt, Bolt and bolt share one counter but keep their own spelling. Blocks get the count in
// brackets, as in bolt(2), and references get it after a hyphen, as in bolt-2.
TEST_F(ProductStructureConverter, RepeatedNamesAreCountedAcrossLetterCase) {
    const auto structure = structureOf("names.vlkproduct");
    ASSERT_NE(structure, nullptr);

    struct Expected {
        std::uint64_t id;
        const wchar_t* block;
    };
    for (const Expected& row : {Expected{20, L"Bolt"}, Expected{21, L"Bolt(1)"}, Expected{22, L"bolt(2)"},
                                Expected{23, L"Nut"}, Expected{24, L"Washer"}, Expected{10, L"Rack"}}) {
        ASSERT_NE(structure->getBlockById(row.id), nullptr) << row.id;
        EXPECT_EQ(structure->getBlockById(row.id)->name(), row.block) << row.id;
    }
    // Unnamed instances take the reference's name and count it; named ones keep their
    // decoded name as it is, however often it comes.
    EXPECT_THAT(namesOf(structure->getBlockById(10)->blockReferences()),
                ElementsAre(L"Bolt", L"Bolt-1", L"bolt-2", L"Nut", L"Nut", L"\u00e9crou"));

    EXPECT_EQ(structure->productName(), L"Caf\u00e9 rack");
    // The configuration name keeps its escape as literal text, while the product name above
    // arrives with the accented letter itself.
    EXPECT_EQ(structure->productConfigurationName(), L"Caf\\X\\E9");
    EXPECT_EQ(structure->units(), static_cast<ELengthUnitType>(2));
}

TEST_F(ProductStructureConverter, InstanceFieldsComeFromTheEngineOrStayDefault) {
    const auto structure = structureOf("fields.vlkproduct");
    ASSERT_NE(structure, nullptr);
    const auto& references = structure->getBlockById(1)->blockReferences();
    // Guards the fixed indexes 0 to 2 used below.
    ASSERT_EQ(references.size(), 3u);

    const auto& placed = *references[0];
    EXPECT_EQ(placed.guid(), L"g-1");
    EXPECT_EQ(placed.persistentId(), L"p-1");
    EXPECT_EQ(placed.persistentName(), L"pn-1");
    const ExcTransformation& moved = placed.transformation();
    // A quarter turn about z. The matrix isn't symmetric, so swapping rows and columns would fail
    // the check.
    EXPECT_EQ(moved.affine()[0], ExcVector3d(0, -1, 0));
    EXPECT_EQ(moved.affine()[1], ExcVector3d(1, 0, 0));
    EXPECT_EQ(moved.affine()[2], ExcVector3d(0, 0, 1));
    EXPECT_EQ(moved.translation(), ExcVector3d(10.5, -2, 3));
    // Hidden but not suppressed here, and the reverse on the next instance, so mixing up the two
    // flags can't pass.
    EXPECT_TRUE(placed.isHidden());
    EXPECT_FALSE(placed.isSuppressed());

    const auto& plain = *references[1];
    EXPECT_EQ(plain.guid(), L"");
    EXPECT_EQ(plain.persistentId(), L"");
    EXPECT_EQ(plain.persistentName(), L"");
    // Without a placement the transformation equals a default-constructed one.
    EXPECT_EQ(plain.transformation().affine(), ExcMatrix3d());
    EXPECT_EQ(plain.transformation().translation(), ExcVector3d(0, 0, 0));
    EXPECT_FALSE(plain.isHidden());
    EXPECT_TRUE(plain.isSuppressed());

    struct Color {
        const ExcBlockReference* reference;
        bool hasRgb, hasAlpha;
        std::array<std::uint16_t, 4> channels;
    };
    // Covers the four combinations of RGB and alpha, with the root reference serving as the case
    // that has neither. Channels the engine doesn't give read as 0, and 65535 shows that the full
    // 16-bit range survives.
    for (const Color& row :
         {Color{&placed, true, true, {65535, 128, 0, 32768}}, Color{&plain, true, false, {1, 2, 3, 0}},
          Color{references[2].get(), false, true, {0, 0, 0, 7}},
          Color{structure->rootBlockReferences()[0].get(), false, false, {0, 0, 0, 0}}}) {
        EXPECT_EQ(row.reference->color().hasRGB(), row.hasRgb) << row.reference->name();
        EXPECT_EQ(row.reference->color().hasAlpha(), row.hasAlpha) << row.reference->name();
        EXPECT_EQ(row.reference->color().channels(), row.channels) << row.reference->name();
    }

    // A storage name is decoded; an empty one becomes the block's name.
    EXPECT_EQ(structure->getBlockById(2)->storageName(), L"Block\u00e9.vlkpart");
    EXPECT_EQ(structure->getBlockById(3)->storageName(), L"Spacer");
}

TEST_F(ProductStructureConverter, WorldOrientationOnlyWithTheFlagAndThreeWhereTheEngineHasNone) {
    const auto without = structureOf("fields.vlkproduct");
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(without->worldOrientation(), EWorldOrientation::None);
    for (const auto& block : without->blocks()) EXPECT_EQ(block->worldOrientation(), EWorldOrientation::None);

    // A second importer, so the flag doesn't touch the fixture's own. Its output still arrives in
    // the same parent queue.
    TestImporter flagged;
    flagged.setWorldOrientation(true);
    flagged.convertStructure(modelFile("fields.vlkproduct"));
    const auto with = classify(task.parent.drain()).structure();
    ASSERT_NE(with, nullptr);
    EXPECT_EQ(with->worldOrientation(), static_cast<EWorldOrientation>(2));
    EXPECT_EQ(with->getBlockById(1)->worldOrientation(), static_cast<EWorldOrientation>(1));
    // Block 2 shows the fallback value 3, whereas the structure and block 1 above carry other
    // values.
    EXPECT_EQ(with->getBlockById(2)->worldOrientation(), static_cast<EWorldOrientation>(3));

    // The fallback also applies to a structure that has no blocks at all.
    flagged.convertStructure(modelFile("no_roots.vlkproduct"));
    const auto bare = classify(task.parent.drain()).structure();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->worldOrientation(), static_cast<EWorldOrientation>(3));
}

TEST_F(ProductStructureConverter, AStructureWithoutRootsIsSentEmpty) {
    const Received received = convert(modelFile("no_roots.vlkproduct"));
    ASSERT_EQ(received.structures.size(), 1u);
    EXPECT_EQ(received.structure()->productName(), L"Nothing");
    EXPECT_TRUE(received.structure()->rootBlockReferences().empty());
    EXPECT_TRUE(received.structure()->blocks().empty());
    EXPECT_TRUE(received.messages.empty());
    // With nothing to report the message is absent, not an empty string.
    EXPECT_EQ(importer.message(), std::nullopt);
}

TEST_F(ProductStructureConverter, MissingFilesGoOutAsOneMessageAndIntoTheImportersMessage) {
    const Received received = convert(modelFile("missing_files.vlkproduct"));
    // Both files share one string, each on a line ended by a newline. That is why joining two
    // conversions below needs no separator.
    const std::wstring expected = L"Missing file: C:\\models\\wheel.vlkpart\nMissing file: C:\\models\\axle.vlkpart\n";
    EXPECT_THAT(received.messages, ElementsAre(expected));
    EXPECT_EQ(importer.message(), expected);
    // Not an error: the structure follows.
    ASSERT_EQ(received.structures.size(), 1u);
    EXPECT_EQ(received.structure()->blocks().size(), 2u);
    // The importer is still alive at this point, so the release can't come from its destructor.
    EXPECT_EQ(::ostrel::testing::liveResults(), 0u) << "the engine result is released once read";

    // A later conversion appends to what was collected.
    importer.forgetConversion();
    convert(modelFile("missing_files.vlkproduct"));
    EXPECT_EQ(importer.message(), expected + expected);
}

TEST_F(ProductStructureConverter, FailingStorageNameAndColourAreReportedAndTheWalkGoesOn) {
    // Reference 1 is the assembly: its instances must still be converted after the failure.
    ::ostrel::testing::failCall("QOBOstInputPSReference::GetStorageName", 1);
    ::ostrel::testing::failCall("QOBOstInputPSInstance::GetRGBColor", 1);
    // The failures have to be armed before this call, as the whole walk happens inside it.
    const Received received = convert(modelFile("fields.vlkproduct"));

    ASSERT_EQ(received.messages.size(), 2u);
    // Only the start is compared, leaving the error id that follows open.
    EXPECT_THAT(received.messages[0], StartsWith(L"Get storage name error\nError id: "));
    EXPECT_THAT(received.messages[1], StartsWith(L"Error getting color from Product Structure Instance\nError id: "));

    const auto structure = received.structure();
    ASSERT_NE(structure, nullptr);
    const auto top = structure->getBlockById(1);
    // A failed read leaves the storage name empty. It isn't replaced by the block's name, unlike a
    // name that was read and found empty.
    EXPECT_EQ(top->storageName(), L"");
    ASSERT_EQ(top->blockReferences().size(), 3u);
    // A block is converted before the reference that reached it is filled: the first colour
    // asked for is that of the first instance beneath the root.
    const auto& placed = *top->blockReferences()[0];
    EXPECT_FALSE(placed.color().hasRGB());
    // Only the RGB call was made to fail, yet alpha is gone too: without the failure this instance
    // has 32768 there.
    EXPECT_FALSE(placed.color().hasAlpha());
    EXPECT_EQ(placed.color().channels(), (std::array<std::uint16_t, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(placed.isHidden()) << "the step goes on after the colour";
    // The storage name of block 1 was asked for before that of block 2, although block 2 is
    // finished first. The single failure therefore hits the assembly and this name is still read.
    EXPECT_EQ(structure->getBlockById(2)->storageName(), L"Block\u00e9.vlkpart");
}

}  // namespace
}  // namespace zqk::ostrel::quarn
