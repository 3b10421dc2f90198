// A face of the visualization output and its polygons.
#include "ostrel/quarn/visu_output_face.h"

#include "visu_output_call.h"
#include "visu_output_checks.h"

using namespace ostrel::quarn::detail;

// The floats are checked and copied out of the caller's array before the lock is taken, so under
// it the old normals only give way to the finished vector.
bool QOBOstVisuOutputFace::SetNormals(int count, const float* normals) {
    static Call call("QOBOstVisuOutputFace::SetNormals");
    passVisuCall(call);
    std::vector<float> given = checkedFloats(call.name, count, normals, 3);
    return underLock(call, *this, [&](VisuFaceBuild& face) {
        face.values.normals = std::move(given);
        return true;
    });
}

QOBOstVisuOutputPolygon QOBOstVisuOutputFace::AddPolygon(std::int32_t type) {
    static Call call("QOBOstVisuOutputFace::AddPolygon");
    return changeVisu(call, *this, [&](VisuFaceBuild& face) {
        // A deque leaves its elements in place when it grows at the end, so handles to earlier
        // polygons stay good.
        VisuPolygonBuild& polygon = face.polygons.emplace_back();
        polygon.values.type = type;
        // SetIndices reaches the vertices through this pointer, which starts out null.
        polygon.face = &face;
        return QOBOstVisuOutputPolygon(m_tree, &polygon);
    });
}

bool QOBOstVisuOutputPolygon::SetIndices(int count, const int* indices) {
    static Call call("QOBOstVisuOutputPolygon::SetIndices");
    return changeVisu(call, *this, [&](VisuPolygonBuild& polygon) {
        // Checked inside the change because the bound comes from the face's vertices as they
        // stand: 12 floats make 4 vertices.
        polygon.values.indices = checkedIndices(call.name, count, indices, polygon.face->values.vertices.size() / 3,
                                                "face");
        return true;
    });
}
