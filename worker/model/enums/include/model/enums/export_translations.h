#pragma once

// Export options and exchange data onto the engine export records.
// Each function owns a constant table built on its first call; unlisted values give
// the table's default, never an error.

#include <cstdint>

#include "zqk_api/enums/export_option_enums.h"
#include "zqk_api/enums/misc_enums.h"
#include "zqk_api/enums/visu_enums.h"
#include "ostrel/enums/export_option_enums.h"
#include "ostrel/enums/misc_enums.h"
#include "ostrel/enums/visu_enums.h"

namespace zqk {

// 1 to 60 unchanged; any other value gives 0.
QOBOstVisuNodeType toQOBOstVisuNodeType(ExcVisuNodeType value);

// 1 to 5 unchanged; any other value gives 0.
QOBOstMiscPropertyType toQOBOstMiscPropertyType(ExcMiscPropertyType value);

// 1 to 20 unchanged; any other value gives 0.
QOBOstExportVersionTypeTesk toQOBOstExportVersionTesk(EExportVersionTesk value);

// 1 to 6 unchanged; any other value gives 0.
QOBOstExportVersionTypeVelkorV4 toQOBOstExportVersionVelkorV4(EExportVersionVelkorV4 value);

// 1 to 2 unchanged; any other value gives 0.
QOBOstEdgeCurveModeType toQOBOstEdgeCurveModeType(EEdgeCurveMode value);

// 1 to 22 unchanged; any other value gives 0.
QOBOstExportVersionTypeVelkorV5 toQOBOstExportVersionVelkorV5(EExportVersionVelkorV5 value);

// 1 to 28 unchanged; any other value gives 0.
QOBOstExportVersionTypeParasolid toQOBOstExportVersionParasolid(EExportVersionParasolid value);

// 1 to 3 unchanged; any other value gives 0.
QOBOstExportVersionTypeStep toQOBOstExportVersionStep(EExportVersionStep value);

// 1 to 20 unchanged; any other value gives 0.
QOBOstExportVersionTypeXQRM toQOBOstExportVersionXQRM(EExportVersionXQRM value);

}  // namespace zqk
