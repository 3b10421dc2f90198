#pragma once

// Engine import results into exchange records.
// Each function owns a constant table built on its first call; unlisted values give
// the table's default, never an error.

#include <cstdint>

#include "zqk_api/enums/unit_enums.h"
#include "zqk_api/enums/visu_enums.h"
#include "zqk_api/enums/pmi_enums.h"
#include "zqk_api/enums/misc_enums.h"
#include "zqk_api/enums/mfg_enums.h"
#include "ostrel/enums/unit_enums.h"
#include "ostrel/enums/visu_enums.h"
#include "ostrel/enums/pmi_enums.h"
#include "ostrel/enums/misc_enums.h"
#include "ostrel/enums/mfg_enums.h"

namespace zqk {

// 1 to 13 unchanged; any other value gives 0.
ELengthUnitType toZqkLengthUnitType(QOBOstLengthUnitType value);

// 1 to 60 unchanged; any other value gives 0.
ExcVisuNodeType toZqkVisuNodeType(QOBOstVisuNodeType value);

// 1 to 3 unchanged; any other value gives 0.
EVisuGeometryType toZqkVisuGeometryType(QOBOstVisuGeometryType value);

// 1 to 9 unchanged; any other value gives 0.
ExcVisuLineStyle toZqkVisuLineStyle(QOBOstVisuLineStyle value);

// 0 to 4 unchanged; any other value gives 0.
EPMIOrientation toZqkPMIOrientation(QOBOstPMIOrientation value);

// The engine's font-type field is a plain integer, 0 to 8.
// 0 to 8 unchanged; any other value gives 0.
ExcPMIFontType toZqkPMIFontType(std::int32_t value);

// 1 to 7 unchanged; any other value gives 0.
ExcPMIDatumTargetType toZqkPMIDatumTargetType(QOBOstPMIDatumTargetType value);

// 1 to 17 unchanged; any other value gives 0.
ExcPMIToleranceType toZqkPMIToleranceType(QOBOstPMIToleranceType value);

// 1 to 4 unchanged; any other value gives 0.
ExcPMIToleranceValueType toZqkPMIToleranceValueType(QOBOstPMIToleranceValueType value);

// 1 to 40 unchanged; any other value gives 0.
ExcPMIToleranceModifier toZqkPMIToleranceModifier(QOBOstPMIToleranceModifier value);

// 1 to 5 unchanged; any other value gives 0.
ExcPMIDimensionMainType toZqkPMIDimensionMainType(QOBOstPMIDimensionMainType value);

// 1 to 26 unchanged; any other value gives 0.
ExcPMIDimensionSubType toZqkPMIDimensionSubType(QOBOstPMIDimensionSubType value);

// 0 to 17 become 1 to 18; any other value gives 0.
ExcPMICalloutFeatureAnnotationType toZqkPMICalloutFeatureAnnotationType(QOBOstPMICalloutFeatureAnnotationType value);

// 1 to 14 unchanged; any other value gives 0.
ExcPMIDimensionUnit toZqkPMIDimensionUnit(QOBOstPMIUnit value);

// 1 to 31 unchanged; any other value gives 0.
ExcPMIArrowSymbol toZqkPMIArrowSymbol(QOBOstPMIArrowSymbol value);

// 1 to 3 unchanged; any other value gives 0.
ExcPMIRoughnessObtentionType toZqkPMIRoughnessObtentionType(QOBOstPMIRoughnessObtentionType value);

// 1 to 3 unchanged; any other value gives 0.
ExcPMIRoughnessApplicabilityType toZqkPMIRoughnessApplicabilityType(QOBOstPMIRoughnessApplicabilityType value);

// 1 to 5 unchanged; any other value gives 0.
ExcMiscPropertyType toZqkMiscPropertyType(QOBOstMiscPropertyType value);

// 0 to 420 unchanged; any other value gives 0.
ExcMiscPropertyValueType toZqkMiscPropertyValueType(QOBOstMiscPropertyValueType value);

// 0 to 2 unchanged; any other value gives 0.
ExcMiscLayerFilterType toZqkMiscLayerFilterType(QOBOstMiscLayerFilterType value);

// 1 to 10 unchanged; any other value gives 0.
EMassUnitType toZqkMassUnitType(QOBOstMassUnitType value);

// 1 to 8 unchanged; any other value gives 0.
ETimeUnitType toZqkTimeUnitType(QOBOstTimeUnitType value);

// 1 to 4 unchanged; any other value gives 0.
ETemperatureUnitType toZqkTemperatureUnitType(QOBOstTemperatureUnitType value);

// 1 to 2 unchanged; any other value gives 0.
ExcMfgThreadingOrientation toZqkMfgThreadOrientation(QOBOstMfgThreadOrientationType value);

// 1 to 3 unchanged; any other value gives 0.
ExcMfgThreadingDesignationSystemType toZqkMfgThreadDesignationSystemType(QOBOstMfgThreadDesignationSystemType value);

// 1 to 5 unchanged; any other value gives 0.
ExcMfgHoleBottomLimitExtentType toZqkMfgHoleBottomLimitExtentType(QOBOstMfgHoleBottomLimitExtentType value);

// 1 to 3 unchanged; any other value gives 0.
ExcMfgThreadBottomType toZqkMfgThreadBottomType(QOBOstMfgThreadBottomType value);

}  // namespace zqk
