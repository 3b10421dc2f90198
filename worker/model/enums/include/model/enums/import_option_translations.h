#pragma once

// Per-format import options onto the engine import options.
// Each function owns a constant table built on its first call; unlisted values give
// the table's default, never an error.

#include <cstdint>

#include "zqk_api/enums/import_option_enums.h"
#include "ostrel/enums/import_option_enums.h"

namespace zqk {

// 1 to 3 unchanged; any other value gives 0.
QOBOstAssemblyPathPrefType toQOBOstAssemblyPathPrefType(EAssemblyPathPrefType value);

// 1 to 3 unchanged; any other value gives 0.
QOBOstTranslateHiddenEntitiesModeType toQOBOstTranslateHiddenEntitiesModeType(ETranslateHiddenEntitiesModeType value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstTranslateSuppressedEntitiesModeType toQOBOstTranslateSuppressedEntitiesModeType(
    ETranslateSuppressedEntitiesModeType value);

// 0, 1, 2, 4 and 16 unchanged; any other value gives 255. The result is one member's
// share of the persistent-name flag word (see persistent_name_flags.h).
std::int32_t toQOBOstPersistentNameProcessingMode(EPersistentNameProcessingModeType value);

// 1 to 3 unchanged; any other value gives 0.
QOBOstImportProductStructureMode toQOBOstImportProductStructureMode(EImportProductStructureRepresentationMode value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstVisuPMIProcessingMode toQOBOstVisuPMIProcessingMode(EVisuPMIProcessingMode value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstOptionImportEntities toQOBOstOptionImportEntities(EImportEntities value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstProcessInWorkObjectModeType toQOBOstProcessInWorkObjectModeType(EProcessInWorkObjectModeType value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstNameProcessingModeType toQOBOstNameProcessingModeType(ENameProcessingModeType value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstOptionAssemblyUnfoldedViewMode toQOBOstOptionAssemblyUnfoldedViewMode(EAssemblyUnfoldedViewMode value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstProcessMfgDataModeType toQOBOstProcessMfgDataModeType(EProcessMfgDataModeType value);

// 1 to 4 become 0 to 3; any other value gives -1.
QOBOstEdgeAttributeModeType toQOBOstEdgeAttributeModeType(EEdgeAttributeModeType value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstActiveStateProcessingModeType toQOBOstActiveStateProcessingModeType(EActiveStateProcessingModeType value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstImportEdgesModeType toQOBOstImportEdgesModeType(EImportEdgesModeType value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstUserPropertiesModeType toQOBOstUserPropertiesModeType(EUserPropertiesModeType value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstTranslateConstructionGeometriesModeType toQOBOstTranslateConstructionGeometriesModeType(
    ETranslateConstructionGeometriesModeType value);

// 1 to 3 unchanged; any other value gives 0.
QOBOstCopiousDataModeType toQOBOstCopiousDataModeType(ECopiousDataModeType value);

// 1 to 3 unchanged; any other value gives 0.
QOBOstTrimCurveImportPreferenceModeType toQOBOstTrimCurveImportPreferenceModeType(
    ETrimCurveImportPreferenceModeType value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstTranslateFreeCurvesModeType toQOBOstTranslateFreeCurvesModeType(ETranslateFreeCurvesModeType value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstTranslateFreePointsModeType toQOBOstTranslateFreePointsModeType(ETranslateFreePointsModeType value);

}  // namespace zqk
