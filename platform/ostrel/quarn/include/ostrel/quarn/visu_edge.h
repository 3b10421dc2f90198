#pragma once
// An edge of a visualization mesh, wire or PMI.
#include "ostrel/quarn/read_out_iterator.h"
#include "ostrel/quarn/visu_handle.h"

#include <cstdint>

namespace ostrel::model {
struct VisuEdge;
}  // namespace ostrel::model

// Stands in for the engine's edge. GetPoints hands out the file's floats (3 per point) and
// answers the number of points; GetLineIndices hands out the indices, writes the file's line
// type (unchecked) and answers the number of indices. Arrays stay valid while the read-out
// lives. Its colour comes from the node (QOBOstVisuNode::GetEdgeAttributes).
class QOBOstVisuEdge : public ostrel::quarn::detail::VisuHandle<ostrel::model::VisuEdge> {
public:
    using VisuHandle::VisuHandle;

    std::int32_t GetPoints(const float*& points) const;
    std::int32_t GetLineIndices(const std::int32_t*& indices, std::int32_t& lineType) const;

private:
    friend class QOBOstVisuNode;
};

using QOBOstVisuEdgeIter = QOBOstReadOutIterator<QOBOstVisuEdge, ostrel::model::VisuEdge>;
