/*
 * Looks for cycles by a depth-first walk that marks each block as unseen, on the current path or
 * done. Meeting a block on the path proves a cycle; meeting a done one only means it is shared.
 * With 1 to 2, 1 to 3 and 2 to 3 there is no cycle, but adding 3 to 1 makes one.
 */
#include "block_cycle.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zqk::ostrel::connect {
namespace {

enum class Visit : std::uint8_t { Unseen, OnPath, Done };

struct Node {
    const ExcBlock* block;
    Visit visit = Visit::Unseen;
};

}  // namespace

bool hasReferenceCycle(const ExcProductStructure& structure) {
    // The first block of an id stands for it, as getBlockById answers.
    std::unordered_map<std::uint64_t, Node> nodes;
    for (const auto& block : structure.blocks())
        if (block) nodes.try_emplace(block->id(), Node{block.get()});

    // Depth-first, each frame a block and the index of its next reference to follow.
    std::vector<std::pair<Node*, std::size_t>> path;
    // Each block serves as a start, since a cycle may be unreachable from the others.
    for (auto& [id, start] : nodes) {
        if (start.visit != Visit::Unseen) continue;
        start.visit = Visit::OnPath;
        path.emplace_back(&start, 0);
        while (!path.empty()) {
            auto& [node, next] = path.back();
            const auto& references = node->block->blockReferences();
            if (next == references.size()) {
                node->visit = Visit::Done;
                path.pop_back();
                continue;
            }
            // The index advances before the push below, which may reallocate the path and
            // invalidate both node and next.
            const auto& reference = references[next++];
            if (!reference) continue;
            const auto target = nodes.find(reference->blockId());
            if (target == nodes.end()) continue;
            if (target->second.visit == Visit::OnPath) return true;
            if (target->second.visit == Visit::Unseen) {
                target->second.visit = Visit::OnPath;
                path.emplace_back(&target->second, 0);
            }
        }
    }
    return false;
}

}  // namespace zqk::ostrel::connect
