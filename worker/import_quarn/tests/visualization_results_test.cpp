// The importer's visualization results as a work item converts them: a part's tree sent as its
// block's visualization, and the saved root-assembly visualization sent as chunks, or nothing
// when the file holds none.
#include "visu_part.h"

#include "core/frame/exceptions.h"
#include "mz_voy/testing/log_capture.h"
#include "ostrel/quarn/visualization_product_structure_importer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace zqk::ostrel::quarn {
namespace {

using testing::VisuPart;
namespace visu = ::ostrel::model;

// Both helpers write the current model to a new file and read it back, so a test must finish
// shaping the model before it calls them. The process overloads take the owning pointer by
// reference, and the tests check afterwards whether it was emptied.
class VisualizationResults : public VisuPart {
protected:
    // The fixture keeps the result importVisualization reads for itself, so the part is imported a
    // second time to give the caller a result of its own.
    std::unique_ptr<QOBOstVisuImportResult> partResult() {
        importVisualization();
        return std::make_unique<QOBOstVisuImportResult>(QOBOstVisualizationImporter().Import(
            importer.structure().GetReferenceFromId(model.parts.front().reference).GetDocument()));
    }
    std::unique_ptr<QOBOstVisuPSImportResult> rootResult() {
        // Needed for its side effect: it loads the written file's structure into the importer,
        // which the root import below reads.
        importVisualization();
        return std::make_unique<QOBOstVisuPSImportResult>(
            QOBOstVisualizationProductStructureImporter().ImportSavedVisualization(importer.enginePolicy(),
                                                                                   importer.structure()));
    }
    // A saved root visualization of two scene roots holding three depth-5 nodes, two views and
    // a capture.
    void saveRootVisualization() {
        visu::VisuData saved;
        saved.units = 7;
        // The root counts as depth 1, so the d5 nodes are children of the fourth level; depth5
        // sets how many siblings hang there.
        auto chain = [](const std::string& name, std::size_t depth5) {
            visu::VisuNode d4 = testing::plainNode(1, name + "/d4");
            for (std::size_t i = 0; i < depth5; ++i) d4.children.push_back(testing::plainNode(1, name + "/d5"));
            visu::VisuNode d3 = testing::plainNode(1, name + "/d3");
            d3.children.push_back(std::move(d4));
            visu::VisuNode d2 = testing::plainNode(1, name + "/d2");
            d2.children.push_back(std::move(d3));
            visu::VisuNode root = testing::plainNode(1, name);
            root.children.push_back(std::move(d2));
            return root;
        };
        // 2 + 1 gives three depth-5 nodes; with two views and one capture the test expects six
        // chunks.
        saved.scene = {chain("a", 2), chain("b", 1)};
        saved.views.resize(2);
        saved.captures.resize(1);
        model.rootVisualization = saved;
    }
};

TEST_F(VisualizationResults, APartsTreeIsSentOnceWithItsBlockIdAndTheResultStaysWithTheCaller) {
    const struct {
        const char* name;
        bool empty;
        EVisualizationType type;
    } cases[] = {
        {"generated, PMI only", false, EVisualizationType::PMIOnly},
        {"generated, everything", false, EVisualizationType::Everything},
        {"empty engine data", true, EVisualizationType::Everything},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The model is shared by the passes and stays cleared, so the empty case has to come last.
        if (c.empty) visualization() = visu::VisuData{};
        auto result = partResult();
        importer.process(result, 42, c.type);
        EXPECT_TRUE(result);
        const auto sent = task.parent.all<ExcBlockVisualization>();
        // Holds in each pass although the three cases share one parent.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->blockId(), 42u);
        ASSERT_TRUE(sent[0]->visualizationData());
        const ExcVisualizationData& tree = *sent[0]->visualizationData();
        EXPECT_EQ(tree.sceneRootNodes().empty(), c.empty);
        // PMIOnly drops the views but still sends the scene roots, as the line above checks.
        EXPECT_EQ(tree.views().empty(), c.empty || c.type == EVisualizationType::PMIOnly);
    }
}

TEST_F(VisualizationResults, WithoutSavedRootVisualizationNothingIsSentAndTheResultIsReleased) {
    // Must precede rootResult, which writes the model to the file.
    model.rootVisualization.reset();
    auto result = rootResult();
    mz_voy::testing::LogCapture log;
    importer.process(result);
    EXPECT_FALSE(result);
    EXPECT_TRUE(task.parent.drain().empty());
    EXPECT_EQ(log.count(4, "Input file has no cached root assembly visualization data"), 1u);
}

TEST_F(VisualizationResults, TheSavedRootVisualizationGoesAsOneChunkPerDepthFiveNodeViewAndCapture) {
    saveRootVisualization();
    // The same chunks are expected whatever the thread count setting.
    for (const char* threads : {"0", "3"}) {
        SCOPED_TRACE(threads);
        ::setenv("MZ_VOY_THREADS_COUNT", threads, 1);
        // Each pass needs a fresh result because a successful process empties the pointer.
        auto result = rootResult();
        importer.process(result);
        ::unsetenv("MZ_VOY_THREADS_COUNT");
        EXPECT_FALSE(result);
        const auto chunks = task.parent.all<ExcRootAssemblyVisualization>();
        ASSERT_EQ(chunks.size(), 6u);
        std::size_t nodes = 0;
        for (const auto& chunk : chunks) {
            ASSERT_TRUE(chunk->visualizationData());
            EXPECT_EQ(static_cast<int>(chunk->visualizationData()->units()), 7);
            // Summed over all six chunks, so a total of 3 also shows that no depth-5 node is sent
            // twice.
            nodes += chunk->visualizationData()->sceneRootNodes().size();
        }
        EXPECT_EQ(nodes, 3u);
    }
}

TEST_F(VisualizationResults, AnInterruptedConversionSendsNothingAndLeavesTheResultWithItsOwner) {
    saveRootVisualization();
    // Both results are built before the stop is requested, so the interruption meets process and
    // not the import.
    auto root = rootResult();
    auto part = partResult();
    task.application.requestStop();
    EXPECT_THROW(importer.process(root), mp::InterruptedException);
    EXPECT_THROW(importer.process(part, 1, EVisualizationType::Everything), mp::InterruptedException);
    task.application.clearStop();
    // Unlike after a successful run, the root result is still held: it is released only once the
    // conversion gets through.
    EXPECT_TRUE(root);
    EXPECT_TRUE(part);
    // One check after both calls covers the root and the part overload.
    EXPECT_TRUE(task.parent.drain().empty());
}

}  // namespace
}  // namespace zqk::ostrel::quarn
