// The visualization read-out walked from several threads at once, as the converter walks the
// parts' visualizations on pool workers: every getter call is counted, nothing outlives the
// walks.
#include "ostrel/model/generator.h"
#include "ostrel/quarn/input_product_structure.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/product_structure_importer.h"
#include "ostrel/quarn/visu_data.h"
#include "ostrel/quarn/visu_import_result.h"
#include "ostrel/quarn/visualization_importer.h"
#include "quarn_test_support.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using namespace quarn_test;

// The vertices of every mesh face below the node, read through the read-out.
std::size_t verticesBelow(const QOBOstVisuNode& node) {
    // GetVertices returns the vertex count, which is summed here; the values pointer it fills is
    // not read.
    std::size_t vertices = 0;
    // GetMesh is called just for leaves of type 5, the same test the expected count below applies
    // to the model.
    if (node.IsLeaf() && static_cast<int>(node.GetType()) == 5) {
        for (QOBOstVisuFaceIter faces = node.GetMesh().GetFaceIterator(); faces.Next();) {
            const float* values = nullptr;
            vertices += static_cast<std::size_t>(faces.Current().GetVertices(values));
        }
    }
    // Runs for whatever kind of node this is, so meshes at any depth are added; a node without
    // children ends the recursion.
    for (QOBOstVisuChildIter children = node.GetChildIterator(); children.Next();)
        vertices += verticesBelow(children.Current());
    return vertices;
}

class VisuReadOutThreads : public EngineFolder {};

TEST_F(VisuReadOutThreads, OneResultWalkedFromSeveralThreadsAnswersTheSameAndCountsEveryCall) {
    ostrel::model::GeneratorOptions options;
    options.parts = 1;
    options.depth = 2;
    options.meshFaces = 50;
    const ostrel::model::Model model = ostrel::model::generateSet(options).front().model;
    QOBOstDocument document(wide(writeModel("assembly.vlkproduct", model)));
    QOBOstInputProductStructure structure;
    QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), document, structure);
    const QOBOstVisuImportResult result = QOBOstVisualizationImporter().Import(
        structure.GetReferenceFromId(model.parts.front().reference).GetDocument());

    // Computed from the generated model, not the read-out, so the two sides are independent. It
    // looks only at direct children of the scene roots, while verticesBelow descends all the way.
    // The division by 3 turns coordinates into vertices: 12 values count as 4.
    std::size_t expected = 0;
    for (const ostrel::model::VisuNode& root : model.parts.front().visualization.scene) {
        for (const ostrel::model::VisuNode& child : root.children) {
            if (child.type != 5 || !child.leaf) continue;
            for (const ostrel::model::VisuFace& face : child.leaf->faces) expected += face.vertices.size() / 3;
        }
    }
    // Without this, walks that found nothing would match an expected count of zero.
    ASSERT_GT(expected, 0u);

    constexpr std::size_t kThreads = 4;
    // The counter may already hold earlier calls, so the check below uses the difference.
    const std::size_t before = ostrel::testing::callCount("QOBOstVisuFace::GetVertices");
    // Sized up front and never resized: each thread adds to its own element, so no lock is needed.
    std::vector<std::size_t> seen(kThreads);
    {
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < kThreads; ++t) {
            // The index is captured by value because the loop changes t while threads run; result
            // is shared by reference.
            threads.emplace_back([&, t] {
                const QOBOstVisuData data = result.GetVisualizationData();
                for (QOBOstVisuChildIter roots = data.GetSceneRootIterator(); roots.Next();)
                    seen[t] += verticesBelow(roots.Current());
            });
        }
        // The joins must come before seen and the counters are read.
        for (std::thread& thread : threads) thread.join();
    }
    EXPECT_EQ(seen, std::vector<std::size_t>(kThreads, expected));
    // 50 is options.meshFaces: four walks asking once per face make 200 calls, and a lost
    // increment would show as fewer.
    EXPECT_EQ(ostrel::testing::callCount("QOBOstVisuFace::GetVertices") - before, kThreads * 50);
    // Checked while result, structure and document are still in scope, so their destruction cannot
    // be what brings the number to zero.
    EXPECT_EQ(ostrel::testing::liveReadOuts(), 0u);
}

}  // namespace
