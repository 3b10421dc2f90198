#pragma once

// Option groups (general, graphical, mechanical, modeller) onto the engine options.
// Each function owns a constant table built on its first call; unlisted values give
// the table's default, never an error.

#include <cstdint>

#include "zqk_api/enums/option_group_enums.h"
#include "zqk_api/enums/unit_enums.h"
#include "ostrel/enums/option_group_enums.h"
#include "ostrel/enums/unit_enums.h"

namespace zqk {

// 1 to 6 unchanged; any other value gives 0.
QOBOstLogEventLevelType toQOBOstLogEventLevelType(ELogEventLevelType value);

// 1 to 4 unchanged; any other value gives 0.
QOBOstLogFileEncodingType toQOBOstLogFileEncodingType(ELogFileEncodingType value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstLoggingModeType toQOBOstLoggingModeType(ELoggingModeType value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstTranslateReferenceGeometryMode toQOBOstTranslateReferenceGeometryMode(ETranslateReferenceGeometryMode value);

// 1 to 3 unchanged; any other value gives 0.
QOBOstVisuBRepTessellationModeType toQOBOstVisuBRepTessellationModeType(EVisuBRepTessellationModeType value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstVisuTextDataMode toQOBOstVisuTextDataMode(EVisuTextDataMode value);

// 1 to 5 unchanged; any other value gives 0.
QOBOstVisuTextStrokingMode toQOBOstVisuTextStrokingMode(EVisuTextStrokingMode value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstFeatureToleranceProcessingModeType toQOBOstFeatureToleranceProcessingModeType(
    EFeatureToleranceProcessingModeType value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstMiscDataProcessingModeType toQOBOstMiscDataProcessingModeType(EMiscDataProcessingModeType value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstAttributeProcessingModeType toQOBOstAttributeProcessingModeType(EAttributeProcessingModeType value);

// 1 to 3 become 0 to 2; any other value gives -1.
QOBOstTeskHealType toQOBOstTeskHealType(ETeskHealType value);

// 1 to 13 unchanged; any other value gives 0.
QOBOstLengthUnitType toQOBOstLengthUnitType(ELengthUnitType value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstPreserveMfgModeType toQOBOstPreserveMfgModeType(EPreserveMfgModeType value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstPreserveModelAssociativityModeType toQOBOstPreserveModelAssociativityModeType(
    EPreserveModelAssociativityModeType value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstPreservePMIModeType toQOBOstPreservePMIModeType(EPreservePMIModeType value);

// 1 to 3 unchanged; any other value gives 0.
QOBOstTeskSplineResurfacingModeType toQOBOstTeskSplineResurfacingModeType(ETeskSplineResurfacingModeType value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstTopologicalEntityInspectorModeType toQOBOstTopologicalEntityInspectorModeType(
    ETopologicalEntityInspectorModeType value);

}  // namespace zqk
