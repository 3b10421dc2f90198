// JSON reader and writer of the records of zqk_api/exc/misc.h.
#include "zqk_api/exc/misc.h"
#include "zqk_api/exc/json_fields_text.h"

namespace zqk {

// Each type needs a line of its own, nested ones included: ExcMiscMaterialProperty::Unit is named
// through its owner and is a different type from ExcMiscMaterialPropertyUnit, so neither line can
// stand in for the other.
ZQK_EXC_DEFINE_RECORD(ExcMiscProperty)
ZQK_EXC_DEFINE_RECORD(ExcMiscPropertiesGroup)
ZQK_EXC_DEFINE_RECORD(ExcMiscData)
ZQK_EXC_DEFINE_RECORD(ExcMiscWCS)
ZQK_EXC_DEFINE_RECORD(ExcMiscLayer)
ZQK_EXC_DEFINE_RECORD(ExcMiscLayerFilter)
ZQK_EXC_DEFINE_RECORD(ExcMiscNoteParameters)
ZQK_EXC_DEFINE_RECORD(ExcMiscSymmetry)
ZQK_EXC_DEFINE_RECORD(ExcMiscDisplaySet)
ZQK_EXC_DEFINE_RECORD(ExcMiscMaterialPropertyUnit)
ZQK_EXC_DEFINE_RECORD(ExcMiscMaterialProperty::Unit)
ZQK_EXC_DEFINE_RECORD(ExcMiscMaterialProperty)
ZQK_EXC_DEFINE_RECORD(ExcMiscMaterial)
ZQK_EXC_DEFINE_RECORD(ExcMechanicalMiscData)

}  // namespace zqk
