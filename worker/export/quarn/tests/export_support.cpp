/*
 * Measures a written body by handing its kernel bytes to the parent's helper.
 */
#include "export_fixture.h"
#include "parent/written_bodies.h"

namespace zqk::ostrel::quarn::testing {

double largestCoordinate(const ::ostrel::model::Body& body) { return parent::largestCoordinate(body.kernel.bytes); }

}  // namespace zqk::ostrel::quarn::testing
