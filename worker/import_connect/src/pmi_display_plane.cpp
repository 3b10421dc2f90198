/*
 * Finds the display properties of a PMI carrier and builds a frame of three perpendicular unit
 * axes from them. displayPropertiesOf leads from an attribute or entity to its properties,
 * displayPlaneFrame derives u, v and n, and the frame then gives a point's place in the plane and
 * its depth along the normal. Where no plane can be derived, the frame keeps its default axes and
 * fromPlane is not set.
 */
#include "import_connect/pmi_display_plane.h"

#include "ostrel/pmi/pmi_attributes.h"
#include "ostrel/pmi/pmi_entities.h"

namespace zqk::ostrel::connect {
namespace {

// Measured from the origin of space and not from a point of the plane, so points of one plane have
// the same depth.
double dot(const QOBposition& p, const QOBvector& axis) {
    return p.x() * axis.x() + p.y() * axis.y() + p.z() * axis.z();
}

// A failed cast gives null, just as a carrier without properties does.
template <class Kind>
const QOBXPMI_DISPLAY_PROPERTIES* propertiesAs(const ENTITY* carrier) {
    const auto* kind = dynamic_cast<const Kind*>(carrier);
    return kind ? kind->get_display_properties() : nullptr;
}

}  // namespace

ExcVector2d DisplayPlaneFrame::project(const QOBposition& point) const { return {dot(point, u), dot(point, v)}; }
double DisplayPlaneFrame::depth(const QOBposition& point) const { return dot(point, n); }

DisplayPlaneFrame displayPlaneFrame(const QOBXPMI_DISPLAY_PROPERTIES* properties) {
    DisplayPlaneFrame frame;
    if (!properties) return frame;
    const QOBvector normal = properties->get_disp_plane_normal();
    const QOBvector direction = properties->get_primary_direction();
    // The negated comparison also turns away a length that is not a number, as each comparison
    // with it is false.
    if (!(normal.len() > 0) || !(direction.len() > 0)) return frame;
    const QOBvector n = normalise(normal);
    // Both factors have length 1, so the length of the product is the sine of the angle between
    // them and the test below measures direction, not size.
    const QOBvector cross = n * normalise(direction);
    // A normal along the direction spans no plane: its cross product has no direction.
    if (!(cross.len() > QOBresabs)) return frame;
    frame.n = n;
    frame.v = normalise(cross);
    // Normal (0, 0, 1) and direction (1, 0, 1) give v = (0, 1, 0) and u = (1, 0, 0): u is the
    // direction laid into the plane.
    frame.u = normalise(frame.v * n);
    frame.fromPlane = true;
    return frame;
}

const QOBXPMI_DISPLAY_PROPERTIES* displayPropertiesOf(const ENTITY* carrier) {
    if (!carrier) return nullptr;
    if (is_ATTRIB_QOBXPMI_TEXT(carrier)) return propertiesAs<ATTRIB_QOBXPMI_TEXT>(carrier);
    if (is_ATTRIB_QOBXPMI_ROUGHNESS(carrier)) return propertiesAs<ATTRIB_QOBXPMI_ROUGHNESS>(carrier);
    if (is_ATTRIB_QOBXPMI_GEOM_TOL(carrier)) return propertiesAs<ATTRIB_QOBXPMI_GEOM_TOL>(carrier);
    if (is_QOBXPMI_DIMENSION(carrier)) return propertiesAs<QOBXPMI_DIMENSION>(carrier);
    if (is_QOBXPMI_DATUM(carrier)) return propertiesAs<QOBXPMI_DATUM>(carrier);
    if (is_ATTRIB_QOBXPMI_DATUM(carrier)) {
        const auto* attribute = dynamic_cast<const ATTRIB_QOBXPMI_DATUM*>(carrier);
        // The properties belong to the datum, so the search starts again with it; a null datum
        // ends at the check at the top.
        return attribute ? displayPropertiesOf(attribute->get_datum()) : nullptr;
    }
    if (is_QOBXPMI_DATUMTGT(carrier)) return propertiesAs<QOBXPMI_DATUMTGT>(carrier);
    if (is_ATTRIB_QOBXPMI_DATUM_TARGET(carrier)) {
        const auto* attribute = dynamic_cast<const ATTRIB_QOBXPMI_DATUM_TARGET*>(carrier);
        return attribute ? displayPropertiesOf(attribute->get_datum_target()) : nullptr;
    }
    if (is_ATTRIB_QOBXPMI_FLAGNOTE(carrier)) return propertiesAs<ATTRIB_QOBXPMI_FLAGNOTE>(carrier);
    return nullptr;
}

}  // namespace zqk::ostrel::connect
