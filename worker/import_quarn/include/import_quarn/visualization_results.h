#pragma once
// The root-assembly and block visualization on their way to the parent. The saved root-assembly
// visualization is converted whole and cut into chunks of one node, view or capture each, which
// several senders send at once; the converting steps themselves are IImporter::process.
#include "zqk_api/exc/visualization.h"

#include <deque>
#include <memory>
#include <mutex>

namespace zqk::ostrel::quarn {

using VisualizationChunks = std::deque<std::shared_ptr<ExcVisualizationData>>;

// Appends one chunk per node of depth 5 (the scene roots being depth 1), then one per view and
// one per capture, each carrying the tree's units. A depth-5 node travels with its whole
// subtree, shared with the tree, and takes the transformation of its depth-2 ancestor in place
// of its own (none when that ancestor has none). Branches that end above depth 5 give nothing.
void splitRootVisualization(const ExcVisualizationData& tree, VisualizationChunks& chunks);

// One sender: takes the front chunk under the lock and sends it as a root-assembly
// visualization, until the queue is empty. It checks no interruption: once the tree is cut,
// every chunk goes out. A failed send loses that chunk only (the handler counts it).
void sendRootVisualizationChunks(VisualizationChunks& chunks, std::mutex& lock);

// Runs max(1, senders) senders over the queue, each on a thread of its own, and returns once
// every one has ended. The first exception that ended a sender, in start order, is raised
// again after all have ended.
void sendRootVisualizationConcurrently(VisualizationChunks& chunks, int senders);

}  // namespace zqk::ostrel::quarn
