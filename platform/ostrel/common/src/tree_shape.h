#pragma once
// The shape of a graph of models before it is written: a cycle, if any, and the depth.
#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>

namespace ostrel::detail {

template <class Node>
struct TreeShape {
    // The first cycle met: from the node met again down to the one leading back to it.
    std::vector<Node> cycle;
    // Nodes on the longest path from a root, the root counting 1 (0 without roots or with a cycle).
    std::size_t depth = 0;
};

// Walks depth first from the roots, children in the order `children(node)` gives them.
// Iterative, so a deep graph does not grow the call stack; each node is expanded once.
template <class Node, class Children>
TreeShape<Node> shapeOf(const std::vector<Node>& roots, Children children) {
    enum class Mark { Open, Done };
    struct Frame {
        Node node;
        std::vector<Node> next;
        std::size_t at = 0;
        std::size_t height = 1;
    };
    std::map<Node, Mark> marks;
    std::map<Node, std::size_t> heights;
    TreeShape<Node> shape;
    std::vector<Frame> stack;
    for (const Node& root : roots) {
        if (marks.count(root) > 0) continue;
        marks.emplace(root, Mark::Open);
        stack.push_back({root, children(root)});
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.at == top.next.size()) {
                marks[top.node] = Mark::Done;
                heights[top.node] = top.height;
                const std::size_t height = top.height;
                stack.pop_back();
                if (!stack.empty()) stack.back().height = std::max(stack.back().height, height + 1);
                shape.depth = std::max(shape.depth, height);
                continue;
            }
            const Node child = top.next[top.at++];
            const auto mark = marks.find(child);
            if (mark == marks.end()) {
                marks.emplace(child, Mark::Open);
                stack.push_back({child, children(child)});
            } else if (mark->second == Mark::Open) {
                auto from = std::find_if(stack.begin(), stack.end(), [&](const Frame& f) { return f.node == child; });
                for (; from != stack.end(); ++from) shape.cycle.push_back(from->node);
                shape.depth = 0;
                return shape;
            } else {
                top.height = std::max(top.height, heights[child] + 1);
            }
        }
    }
    return shape;
}

}  // namespace ostrel::detail
