// The model for load through the real worker on interface 0: the file written inline (no
// kernel pool) is byte for byte the one written on 2, 4 and 8 kernel threads, and it holds what
// was sent (every part's bodies, misc data and visualization, the assemblies' visualization and
// the root's), so the comparison is not one of empty files.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/test_folder.h"
#include "ostrel/model/model_io.h"
#include "parent/load_model.h"
#include "quarn_export_worker.h"
#include "tesk/test_builder.h"

namespace {

// The whole load model where the plain build runs; a lighter tessellation under the sanitizers,
// whose runs are many times slower (the threads meet as often: every object is still a task).
parent::LoadModelShape shapeForThisBuild() {
    parent::LoadModelShape shape;
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    shape.gridCells = 4;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
    shape.gridCells = 4;
#endif
#endif
    return shape;
}

void expectEverythingSentIsWritten(const ostrel::model::Model& written, const parent::LoadModel& sent) {
    for (std::uint64_t id : sent.builder.partIds()) {
        const ostrel::model::Part* found = e2e::writtenPart(written, id);
        ASSERT_TRUE(found) << "part " << id;
        const ostrel::model::Part& part = *found;
        EXPECT_EQ(part.bodies.size(), 1u) << "part " << id;
        EXPECT_TRUE(part.misc) << "part " << id;
        ASSERT_EQ(part.visualization.scene.size(), 1u) << "part " << id;
        ASSERT_EQ(part.visualization.scene[0].children.size(), 1u) << "part " << id;
        const auto& leaf = part.visualization.scene[0].children[0].leaf;
        ASSERT_TRUE(leaf) << "part " << id;
        EXPECT_EQ(leaf->faces.size(), 1u) << "part " << id;
    }
    for (std::uint64_t id : sent.assemblies) {
        const ostrel::model::Part* own = e2e::writtenPart(written, id);
        ASSERT_TRUE(own) << "assembly " << id << ": its visualization is its reference's part data";
        EXPECT_FALSE(own->visualization.scene.empty()) << "assembly " << id;
    }
    ASSERT_TRUE(written.rootVisualization);
    EXPECT_FALSE(written.rootVisualization->scene.empty());
}

TEST(ExportThreadIndependence, TheLoadModelIsWrittenInlineByteForByteAsOnTwoFourAndEightKernelThreads) {
    tesk::testing::ModellerScope modeller;  // the stream builder makes its bodies here
    const parent::LoadModel model = parent::loadModel(shapeForThisBuild());
    const std::filesystem::path folder = mp::testing::testFolder("zqk-qvisu-threads");
    std::string inlineFile;
    for (const int kernelThreads : {0, 2, 4, 8}) {
        SCOPED_TRACE("kernel threads " + std::to_string(kernelThreads));
        // One file name in folders of their own: nothing of the name can tell the files apart.
        const std::filesystem::path workerFolder = folder / ("threads-" + std::to_string(kernelThreads));
        e2e::QuarnExportWorker worker(workerFolder, kernelThreads);
        ASSERT_TRUE(worker.started());
        const std::filesystem::path target = workerFolder / "load.xqrm";
        const parent::ExportOutcome outcome = worker.exportStream(target, model.builder.stream());
        ASSERT_TRUE(outcome.result);
        EXPECT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);
        EXPECT_TRUE(e2e::messagesOf(outcome).empty());
        const std::string bytes = mp::testing::readFile(target);
        if (kernelThreads == 0) {
            inlineFile = bytes;
            expectEverythingSentIsWritten(ostrel::model::readModelFile(target), model);
        } else {
            // Not EXPECT_EQ: the message would print both files.
            EXPECT_TRUE(bytes == inlineFile) << "the file differs from the one written inline";
        }
        worker.close();
    }
}

}  // namespace
