#pragma once
// The payload of a mesh leaf (node type 5).
#include "ostrel/quarn/visu_edge.h"
#include "ostrel/quarn/visu_face.h"
#include "ostrel/quarn/visu_leaf.h"

// Stands in for the engine's mesh: the leaf's names, geometry type, faces and edges.
class QOBOstVisuMesh : public ostrel::quarn::detail::VisuGeometryLeaf {
public:
    using VisuGeometryLeaf::VisuGeometryLeaf;

    QOBOstVisuFaceIter GetFaceIterator() const;
    QOBOstVisuEdgeIter GetEdgeIterator() const;
};
