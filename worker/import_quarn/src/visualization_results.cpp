/*
 * Turns visualization data from the engine's results into Exc objects and passes them to
 * Handler::sendObject. Root assembly data is converted into one tree, split into small chunks on
 * the calling thread, and then drained from the shared queue by several threads under one mutex.
 * The split must be finished before the senders start, because it fills the queue without the
 * lock. A block's data takes a shorter path: one conversion and one object, on the calling thread.
 */
#include "import_quarn/visualization_results.h"

#include "core/spine/engine_module.h"
#include "core/spine/handler.h"
#include "import_quarn/importer.h"
#include "import_quarn/step_prologue.h"
#include "import_quarn/visu_data_converter.h"
#include "ostrel/quarn/visu_data.h"
#include "zqk_api/exc/visualization.h"
#include "zqk_api/log_line.h"

#include <algorithm>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace zqk::ostrel::quarn {
namespace {

std::shared_ptr<ExcVisualizationData> chunkWithUnits(const ExcVisualizationData& tree) {
    auto chunk = std::make_shared<ExcVisualizationData>();
    chunk->setUnits(tree.units());
    return chunk;
}

}  // namespace

// Appends one chunk per fifth-level node, then one per view and one per capture. One root with 2
// children, each leading to 3 depth-4 nodes of 4 children, gives 2 * 3 * 4 = 24 node chunks. A
// branch that ends higher up adds none.
void splitRootVisualization(const ExcVisualizationData& tree, VisualizationChunks& chunks) {
    for (const auto& root : tree.sceneRootNodes())
        for (const auto& depth2 : root->childNodes()) {
            const std::shared_ptr<ExcTransformation> placement = depth2->transformation();
            for (const auto& depth3 : depth2->childNodes())
                for (const auto& depth4 : depth3->childNodes())
                    for (const auto& depth5 : depth4->childNodes()) {
                        // The node becomes a root in its chunk and loses its ancestors, so it
                        // takes the depth-2 placement in place of its own. The write goes through
                        // the pointer and changes the tree's node too.
                        depth5->setTransformation(placement);
                        auto chunk = chunkWithUnits(tree);
                        chunk->addSceneRootNode(depth5);
                        chunks.push_back(std::move(chunk));
                    }
        }
    for (const auto& view : tree.views()) {
        auto chunk = chunkWithUnits(tree);
        chunk->addView(view);
        chunks.push_back(std::move(chunk));
    }
    for (const auto& capture : tree.captures()) {
        auto chunk = chunkWithUnits(tree);
        chunk->addCapture(capture);
        chunks.push_back(std::move(chunk));
    }
}

// An empty queue ends the loop for good, so nothing may be added once senders run.
void sendRootVisualizationChunks(VisualizationChunks& chunks, std::mutex& lock) {
    for (;;) {
        std::shared_ptr<ExcVisualizationData> chunk;
        {
            // Only the pop is locked; sending happens outside, so that senders can overlap.
            std::lock_guard guard(lock);
            if (chunks.empty()) return;
            chunk = std::move(chunks.front());
            chunks.pop_front();
        }
        auto object = std::make_shared<ExcRootAssemblyVisualization>();
        object->setVisualizationData(std::move(chunk));
        Handler::sendObject(object);
    }
}

void sendRootVisualizationConcurrently(VisualizationChunks& chunks, int senders) {
    std::mutex lock;
    std::vector<std::future<void>> running;
    // Zero or a negative number becomes 1; otherwise no thread would drain the queue.
    const int count = std::max(1, senders);
    running.reserve(static_cast<std::size_t>(count));
    std::exception_ptr failure;
    try {
        for (int i = 0; i < count; ++i)
            running.push_back(std::async(std::launch::async, [&] { sendRootVisualizationChunks(chunks, lock); }));
    } catch (...) {
        // A sender that cannot start: the others still send everything.
        failure = std::current_exception();
    }
    // Every future is waited for, even after a failure, since the threads use the local mutex and
    // the caller's queue by reference. The first exception caught is the one rethrown.
    for (auto& sender : running) {
        try {
            sender.get();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void IImporter::process(std::unique_ptr<QOBOstVisuPSImportResult>& result) {
    ZQK_QUARN_STEP();
    auto data = std::make_unique<QOBOstVisuData>();
    if (!result->GetVisualizationData(*data)) {
        LogLine(4) << "Input file has no cached root assembly visualization data";
        result.reset();
        return;
    }
    std::shared_ptr<ExcVisualizationData> tree =
        QOBOstVisuDataConverter(entityConverter).convert(*data, EVisualizationType::Everything);
    result.reset();
    VisualizationChunks chunks;
    splitRootVisualization(*tree, chunks);
    sendRootVisualizationConcurrently(chunks, workerThreadCount());
}

void IImporter::process(std::unique_ptr<QOBOstVisuImportResult>& result, std::uint64_t blockId,
                        EVisualizationType type) {
    ZQK_QUARN_STEP();
    auto visualization = std::make_shared<ExcBlockVisualization>();
    visualization->setBlockId(blockId);
    const QOBOstVisuData data = result->GetVisualizationData();
    visualization->setVisualizationData(QOBOstVisuDataConverter(entityConverter).convert(data, type));
    Handler::sendObject(visualization);
}

}  // namespace zqk::ostrel::quarn
