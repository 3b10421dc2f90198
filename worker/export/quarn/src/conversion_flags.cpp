/*
 * Turns a bit mask into three modeller settings: the two lowest bits together pick one of four
 * modes, and the next two each switch one setting.
 */
#include "export/quarn/conversion_flags.h"

namespace zqk::ostrel::quarn {

void applyConversionFlags(QOBOstModelerOptionsTesk& modeler, std::uint8_t flags) {
    const bool curves = (flags & 0x1) != 0;
    const bool surfaces = (flags & 0x2) != 0;
    // With neither bit set the mode is 4, not 0; 0x1 gives 1, 0x2 gives 2 and 0x3 gives 3.
    const int analytic = surfaces ? 2 + (curves ? 1 : 0) : (curves ? 1 : 4);
    modeler.SetG1DiscontinuityProcessingMode(QOBOstG1DiscontinuityProcessingModeType((flags & 0x4) != 0 ? 1 : 2));
    modeler.SetSplitPeriodicModeType(QOBOstSplitPeriodicModeType((flags & 0x8) != 0 ? 2 : 1));
    modeler.SetConvertAnalyticalGeometryToSplineModeType(QOBOstConvertAnalyticalGeometryToSplineModeType(analytic));
}

}  // namespace zqk::ostrel::quarn
