/*
 * Fills one points element of a point set, each setter replacing its value whole.
 */
#include "ostrel/quarn/visu_output_points.h"

#include "visu_output_call.h"
#include "visu_output_checks.h"

using namespace ostrel::quarn::detail;
using ostrel::model::VisuPoints;

bool QOBOstVisuOutputPoints::SetPointIndices(int count, const int* indices) {
    static Call call("QOBOstVisuOutputPoints::SetPointIndices");
    return changeVisu(call, *this, [&](VisuPoints& group) {
        // The points must be there first, as the bound is taken from them now: 9 floats make 3
        // points. The last argument only names the element for the check.
        group.indices = checkedIndices(call.name, count, indices, group.points.size() / 3, "points element");
        return true;
    });
}

bool QOBOstVisuOutputPoints::SetMarkerStyle(std::int32_t style) {
    static Call call("QOBOstVisuOutputPoints::SetMarkerStyle");
    return changeVisu(call, *this, [&](VisuPoints& group) {
        group.markerStyle = style;
        return true;
    });
}
