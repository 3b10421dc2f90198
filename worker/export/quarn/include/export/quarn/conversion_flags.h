#pragma once
// The export's conversion flags (bit 0 analytic curves to splines, bit 1 analytic surfaces to
// splines, bit 2 split at G1 discontinuities, bit 3 split periodic geometry) as the engine's
// kernel modeller modes.
#include <cstdint>

#include "ostrel/quarn/modeler_options_tesk.h"

namespace zqk::ostrel::quarn {

// G1 mode 1 (split) or 2; periodic mode 2 (split) or 1; analytic geometry to splines 1 curves,
// 2 surfaces, 3 both, 4 none.
void applyConversionFlags(QOBOstModelerOptionsTesk& modeler, std::uint8_t flags);

}  // namespace zqk::ostrel::quarn
