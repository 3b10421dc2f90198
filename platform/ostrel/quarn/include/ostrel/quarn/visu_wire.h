#pragma once
// The payload of a wire leaf (node type 7).
#include "ostrel/quarn/visu_edge.h"
#include "ostrel/quarn/visu_leaf.h"

// Stands in for the engine's wire: the leaf's names, geometry type and edges.
class QOBOstVisuWire : public ostrel::quarn::detail::VisuGeometryLeaf {
public:
    using VisuGeometryLeaf::VisuGeometryLeaf;

    QOBOstVisuEdgeIter GetEdgeIterator() const;
};
