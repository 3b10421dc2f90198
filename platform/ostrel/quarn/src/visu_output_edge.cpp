/*
 * Stores the line indices and line type of an output edge.
 */
#include "ostrel/quarn/visu_output_edge.h"

#include "visu_output_call.h"
#include "visu_output_checks.h"

using namespace ostrel::quarn::detail;

bool QOBOstVisuOutputEdge::SetLineIndices(std::int32_t lineType, int count, const int* indices) {
    static Call call("QOBOstVisuOutputEdge::SetLineIndices");
    return changeVisu(call, *this, [&](VisuEdgeBuild& edge) {
        // Points must be set first: 6 floats make 2 points, so just 0 and 1 pass. A refusal leaves
        // both fields unchanged.
        edge.values.indices = checkedIndices(call.name, count, indices, edge.values.points.size() / 3, "edge");
        edge.values.lineType = lineType;
        return true;
    });
}
