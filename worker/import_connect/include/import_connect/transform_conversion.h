#pragma once
// A kernel placement as an exchange transformation.
#include "zqk_api/exc/common.h"

class QOBtransf;

namespace zqk::ostrel::connect {

// The affine rows scaled by the transform's scaling, and its translation, so that a point
// p (a row vector) maps to p * affine + translation exactly as the kernel maps it.
ExcTransformation fromQOBtransf(const QOBtransf& transform);

}  // namespace zqk::ostrel::connect
