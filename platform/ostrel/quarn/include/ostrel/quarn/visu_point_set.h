#pragma once
// The payload of a point-set leaf (node type 9).
#include "ostrel/quarn/visu_leaf.h"
#include "ostrel/quarn/visu_points.h"

// Stands in for the engine's point set: the leaf's names, geometry type and point groups.
class QOBOstVisuPointSet : public ostrel::quarn::detail::VisuGeometryLeaf {
public:
    using VisuGeometryLeaf::VisuGeometryLeaf;

    QOBOstVisuPointsIter GetPointsIterator() const;
};
