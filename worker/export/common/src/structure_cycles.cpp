/*
 * Searches the block references depth first for a block that is met again while it is still being
 * walked. The walk keeps its own stack of frames, and a mark per block id tells open blocks from
 * finished ones, so a shared block is walked once. The raising variant only turns the id found
 * into a message.
 */
#include "export/common/structure_cycles.h"

#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "core/frame/encoding.h"

namespace zqk::exp {
namespace {

// A block without a mark has not been reached yet.
enum class Mark { OnPath, Done };

struct Frame {
    const ExcBlock* block;
    std::size_t nextChild;
};

}  // namespace

std::optional<std::uint64_t> findCyclicBlock(const ExcProductStructure& structure) {
    std::unordered_map<std::uint64_t, const ExcBlock*> blocks;
    for (const auto& block : structure.blocks())
        if (block) blocks.emplace(block->id(), block.get());  // the first of an id counts
    std::unordered_map<std::uint64_t, Mark> marks;
    std::vector<Frame> path;
    const auto enter = [&](const ExcBlockReference* reference) -> std::optional<std::uint64_t> {
        if (!reference) return std::nullopt;
        auto found = blocks.find(reference->blockId());
        if (found == blocks.end()) return std::nullopt;
        auto [mark, fresh] = marks.try_emplace(found->first, Mark::OnPath);
        // With A to B to A, A is still OnPath when met again and is returned. If B and C both
        // refer to D, D is Done the second time and no cycle.
        if (!fresh) {
            if (mark->second == Mark::OnPath) return found->first;
            return std::nullopt;
        }
        path.push_back({found->second, 0});
        return std::nullopt;
    };
    for (const auto& root : structure.rootBlockReferences()) {
        if (auto cyclic = enter(root.get())) return cyclic;
        while (!path.empty()) {
            Frame& frame = path.back();
            const auto& children = frame.block->blockReferences();
            if (frame.nextChild == children.size()) {
                marks[frame.block->id()] = Mark::Done;
                path.pop_back();
                continue;
            }
            // The index moves on before enter is called, because a push may reallocate the path
            // and leave frame dangling.
            const ExcBlockReference* child = children[frame.nextChild++].get();
            if (auto cyclic = enter(child)) return cyclic;
        }
    }
    return std::nullopt;
}

void requireAcyclicStructure(const ExcProductStructure& structure) {
    const std::optional<std::uint64_t> cyclic = findCyclicBlock(structure);
    if (!cyclic) return;
    std::string name;
    if (auto block = structure.getBlockById(*cyclic)) name = mp::wideToAnsi(block->name());
    throw std::runtime_error("Cyclic product structure: block " + std::to_string(*cyclic) + " \"" + name +
                             "\" contains itself");
}

}  // namespace zqk::exp
