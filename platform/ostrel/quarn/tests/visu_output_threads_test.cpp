// The visualization output from several threads at once: different parts and references take
// theirs together and the file is the one a single thread writes; one object or one data used
// from two threads at once is never corrupted.
#include "visu_output_test_support.h"

#include <atomic>
#include <memory>
#include <thread>

namespace quarn_test {
namespace {

// Parts take ids 1 to 12 and sub-assemblies 101 to 112. A value above 100 would make the two
// ranges overlap, since the last part id would reach 101.
constexpr std::uint32_t kParts = 12;
constexpr unsigned kThreads = 4;

// An assembly (id 1000) placing kParts parts (ids 1 on) and kParts sub-assemblies (ids 101 on,
// each placing its part); each part and each sub-assembly gets a visualization of its own.
struct Fleet {
    // Declared first and so destroyed last: the references below are constructed on this
    // structure, and members go in reverse order.
    QOBOstOutputProductStructure structure;
    std::unique_ptr<QOBOstOutputPSReference> top;
    std::vector<std::unique_ptr<QOBOstOutputPSReference>> parts;
    std::vector<std::unique_ptr<QOBOstOutputPSReference>> subs;
    // Sized before the constructor body runs and not resized afterwards, so threads that fill
    // different indices touch different elements and nothing moves under them.
    std::vector<QOBOstTeskOutputPart> outputs = std::vector<QOBOstTeskOutputPart>(kParts);

    // Builds the whole tree on one thread. After this, fill only sets visualizations, so the
    // threads do not add references or instances.
    Fleet() {
        top = std::make_unique<QOBOstOutputPSReference>(structure, 1000);
        top->SetDefined(true);
        structure.AddToRoot(QOBOstOutputPSInstance(*top));
        for (std::uint32_t i = 0; i < kParts; ++i) {
            parts.push_back(std::make_unique<QOBOstOutputPSReference>(structure, i + 1));
            parts.back()->SetDefined(true);
            // Attached while the part still has no visualization; fill sets one later on
            // outputs[i], not on the reference.
            parts.back()->SetOutputPartData(outputs[i]);
            subs.push_back(std::make_unique<QOBOstOutputPSReference>(structure, 101 + i));
            subs.back()->SetDefined(true);
            subs.back()->AddInstance(QOBOstOutputPSInstance(*parts.back()));
            top->AddInstance(QOBOstOutputPSInstance(*subs.back()));
        }
    }

    // What one visualization task of each kind does for the index.
    void fill(std::uint32_t index) {
        // Each call fills data objects of its own, and the tag carries the index, so a
        // visualization landing on the wrong part changes the file.
        QOBOstVisuOutputData part;
        fillEveryKind(part, L" part " + std::to_wstring(index));
        outputs[index].SetVisualizationOutputData(part);
        QOBOstVisuOutputData sub;
        fillEveryKind(sub, L" sub " + std::to_wstring(index));
        subs[index]->SetOutputVisualization(sub);
    }
};

using VisuOutputThreads = ExportFolder;

// The first fleet is filled in index order by one thread and serves as the expected result for the
// second, which four threads fill in whatever order they get to run.
TEST_F(VisuOutputThreads, PartsAndReferencesTakeTheirVisualizationFromSeveralThreadsAtOnce) {
    Fleet alone;
    for (std::uint32_t i = 0; i < kParts; ++i) alone.fill(i);
    Fleet together;
    std::atomic<std::uint32_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            // The atomic post-increment hands out each index once. A thread stops on its first
            // value of 12 or more, so with four threads the counter ends at 12 + 4 = 16.
            for (std::uint32_t i = next++; i < kParts; i = next++) together.fill(i);
        });
    }
    // Joining comes before the export, which must see finished parts, and before the captured
    // locals go out of scope.
    for (std::thread& thread : threads) thread.join();

    // Two folders allow the same file name for both exports, so a difference in bytes cannot come
    // from the name.
    fs::create_directories(path("alone"));
    fs::create_directories(path("together"));
    ASSERT_TRUE(QOBOstProductStructureExporter()
                    .ExportWithPolicy(QOBOstPolicy(), alone.structure, target("alone/a.vlkproduct"))
                    .IsSuccess());
    ASSERT_TRUE(QOBOstProductStructureExporter()
                    .ExportWithPolicy(QOBOstPolicy(), together.structure, target("together/a.vlkproduct"))
                    .IsSuccess());
    EXPECT_EQ(bytesOf(path("alone/a.vlkproduct")), bytesOf(path("together/a.vlkproduct")));
    const om::Model model = om::readModelFile(path("together/a.vlkproduct"));
    // One entry per part and one per sub-assembly, 12 + 12 = 24; the top assembly has no
    // visualization and adds none.
    EXPECT_EQ(model.parts.size(), 2 * kParts);
    // Id 104 is 101 + 3, so it must hold the data tagged for index 3. Equal bytes alone would also
    // pass if both files were wrong in the same way.
    EXPECT_EQ(differences(everyKindAsWritten(" sub 3"), partOf(model, 104)->visualization), "");
}

// Both threads set their own visualization on the part, the reference and the root many
// times: each object ends up holding one of the two whole.
TEST_F(VisuOutputThreads, OneObjectSetFromTwoThreadsHoldsOneVisualizationWhole) {
    QOBOstOutputProductStructure structure;
    QOBOstOutputPSReference assembly(structure, 1);
    QOBOstOutputPSReference bolt(structure, 2);
    QOBOstTeskOutputPart part;
    assembly.SetDefined(true);
    bolt.SetDefined(true);
    bolt.SetOutputPartData(part);
    assembly.AddInstance(QOBOstOutputPSInstance(bolt));
    structure.AddToRoot(QOBOstOutputPSInstance(assembly));
    std::vector<std::thread> threads;
    for (const wchar_t* tag : {L"A", L"B"}) {
        // The tag is captured by value because the loop variable changes with each pass; the rest
        // is captured by reference and outlives the join.
        threads.emplace_back([&, tag] {
            QOBOstVisuOutputData data;
            // Filled once outside the loop, so the fifty rounds compete in the three setters and
            // not in building data.
            fillEveryKind(data, tag);
            for (int i = 0; i < 50; ++i) {
                part.SetVisualizationOutputData(data);
                assembly.SetOutputVisualization(data);
                structure.SetRootOutputVisualization(data);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    ASSERT_TRUE(
        QOBOstProductStructureExporter().ExportWithPolicy(QOBOstPolicy(), structure, target("a.kvb")).IsSuccess());
    const om::Model model = om::readModelFile(path("a.kvb"));
    // A mixture of members tagged A and B differs from both expected values, so it fails here,
    // while either complete one passes.
    const auto wholeOfOne = [](const om::VisuData& written) {
        return differences(everyKindAsWritten("A"), written).empty() ||
               differences(everyKindAsWritten("B"), written).empty();
    };
    // Checked one object at a time, because the last thread to set the part need not be the last
    // to set the reference or the root.
    EXPECT_TRUE(wholeOfOne(partOf(model, 1)->visualization));
    EXPECT_TRUE(wholeOfOne(partOf(model, 2)->visualization));
    EXPECT_TRUE(wholeOfOne(*model.rootVisualization));
}

// Both threads add to the same mesh and set face attributes on the same node, while each face
// handle belongs to the thread that added it.
TEST_F(VisuOutputThreads, OneDataFilledFromTwoThreadsAtOnceIsNeverCorrupted) {
    constexpr int kFaces = 200;
    QOBOstVisuOutputData data;
    QOBOstVisuOutputNode node = data.AddSceneRoot().AddChild(static_cast<QOBOstVisuNodeType>(5));
    QOBOstVisuOutputMesh mesh = node.AddMesh();
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kFaces; ++i) {
                QOBOstVisuOutputFace face = mesh.AddFace();
                face.SetPoints(3, kTriangle);
                face.AddPolygon(1).SetIndices(3, kFirstThree);
                QOBOstVisuOutputAttributes colour;
                colour.SetRGBColor(1, 2, 3);
                node.SetFaceAttributes(face, colour);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    QOBOstTeskOutputPart part;
    part.SetVisualizationOutputData(data);
    ASSERT_TRUE(QOBOstPartExporter().ExportWithPolicy(QOBOstPolicy(), part, target("a.kvb")).IsSuccess());
    const om::Model model = om::readModelFile(path("a.kvb"));
    const om::VisuLeaf& written = *model.parts.at(0).visualization.scene.at(0).children.at(0).leaf;
    // Two threads with 200 faces each must give 400; a lost addition would show as a smaller
    // count.
    ASSERT_EQ(written.faces.size(), 2u * kFaces);
    // The faces are identical by design, so the order in which the two threads interleaved does
    // not matter.
    for (const om::VisuFace& face : written.faces) {
        // Three points of three coordinates give the nine floats.
        EXPECT_EQ(face.vertices, floatsOf(kTriangle, 9));
        ASSERT_EQ(face.polygons.size(), 1u);
        EXPECT_EQ(face.polygons[0].indices, (std::vector<std::int32_t>{0, 1, 2}));
        EXPECT_EQ(face.attributes->rgb, (om::Rgb16{1, 2, 3}));
    }
}

}  // namespace
}  // namespace quarn_test
