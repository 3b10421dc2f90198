#pragma once
// A face of a visualization mesh.
#include "ostrel/quarn/read_out_iterator.h"
#include "ostrel/quarn/visu_handle.h"
#include "ostrel/quarn/visu_polygon.h"

#include <cstdint>

namespace ostrel::model {
struct VisuFace;
}  // namespace ostrel::model

// Stands in for the engine's face. The array getters hand out the file's floats (3 per
// vertex or normal, valid while the read-out lives) and answer the number of vertices or
// normals. Its colour comes from the node (QOBOstVisuNode::GetFaceAttributes).
class QOBOstVisuFace : public ostrel::quarn::detail::VisuHandle<ostrel::model::VisuFace> {
public:
    using VisuHandle::VisuHandle;

    std::int32_t GetVertices(const float*& vertices) const;
    std::int32_t GetNormals(const float*& normals) const;
    QOBOstVisuPolygonIter GetPolygonIterator() const;

private:
    friend class QOBOstVisuNode;
};

using QOBOstVisuFaceIter = QOBOstReadOutIterator<QOBOstVisuFace, ostrel::model::VisuFace>;
