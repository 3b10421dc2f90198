/*
 * Sets a node's transform from an optional matrix and an optional translation, both replaced in
 * one step.
 */
#include "ostrel/quarn/visu_output_transform.h"

#include "visu_output_call.h"
#include "visu_output_checks.h"

#include <algorithm>

using namespace ostrel::quarn::detail;

bool QOBOstVisuOutputTransform::SetData(const float matrix[9], const float translation[3]) {
    static Call call("QOBOstVisuOutputTransform::SetData");
    passVisuCall(call);
    ostrel::model::NodeTransform given;
    // Null means absent. Since the whole transform is replaced, passing a matrix and a null
    // translation also drops a translation set earlier.
    if (matrix != nullptr) {
        // One group of nine floats, copied in the caller's order.
        const std::vector<float> rows = checkedFloats(call.name, 1, matrix, 9);
        given.matrix.emplace();
        std::copy(rows.begin(), rows.end(), given.matrix->begin());
    }
    if (translation != nullptr) given.translation = checkedTriple(call.name, translation);
    return underLock(call, *this, [&](ostrel::model::NodeTransform& transform) {
        transform = given;
        return true;
    });
}
