#pragma once
// The display-plane frame that places an annotation in the 2D coordinates of its plane.
#include "tesk/geometry.h"
#include "zqk_api/exc/common.h"

class ENTITY;
class QOBXPMI_DISPLAY_PROPERTIES;

namespace zqk::ostrel::connect {

// U and V span the plane, n is its normal. Without a usable plane (no properties, a zero
// normal or direction, or a normal parallel to the direction) the frame is the axes.
struct DisplayPlaneFrame {
    QOBvector u{1, 0, 0};
    QOBvector v{0, 1, 0};
    QOBvector n{0, 0, 1};
    bool fromPlane = false;

    ExcVector2d project(const QOBposition& point) const;
    double depth(const QOBposition& point) const;
};

DisplayPlaneFrame displayPlaneFrame(const QOBXPMI_DISPLAY_PROPERTIES* properties);

// The carrier's display properties, by the first of its kinds that has them (text, roughness,
// geometric tolerance, dimension, datum, datum target, flag note); null for any other carrier.
// A datum or datum-target attribute answers for the object it holds.
const QOBXPMI_DISPLAY_PROPERTIES* displayPropertiesOf(const ENTITY* carrier);

}  // namespace zqk::ostrel::connect
