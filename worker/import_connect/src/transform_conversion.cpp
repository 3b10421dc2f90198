/*
 * Converts a modeller transformation into the exchange form, row by row, with the separate scale
 * factor multiplied into the matrix.
 */
#include "import_connect/transform_conversion.h"

#include "tesk/geometry.h"

namespace zqk::ostrel::connect {

ExcTransformation fromQOBtransf(const QOBtransf& transform) {
    ExcTransformation result;
    ExcMatrix3d affine;
    const double scaling = transform.scaling();
    for (int row = 0; row < 3; ++row) {
        const QOBvector& source = transform.affine().row(row);
        // With scaling 2 the row (0, 1, 0) becomes (0, 2, 0). The translation below is copied
        // unscaled.
        affine[static_cast<std::size_t>(row)].set(source.x() * scaling, source.y() * scaling, source.z() * scaling);
    }
    result.setAffine(affine);
    const QOBvector& translation = transform.translation();
    result.setTranslation(ExcVector3d(translation.x(), translation.y(), translation.z()));
    return result;
}

}  // namespace zqk::ostrel::connect
