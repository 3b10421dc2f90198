// JSON reader and writer of the records of zqk_api/exc/common.h.
#include "zqk_api/exc/common.h"
#include "zqk_api/exc/json_fields_text.h"

namespace zqk {

ZQK_EXC_DEFINE_RECORD(ExcMatrix3d)
ZQK_EXC_DEFINE_RECORD(ExcTransformation)
ZQK_EXC_DEFINE_RECORD(ExcColor)
ZQK_EXC_DEFINE_RECORD(ExcClippingPlane)
ZQK_EXC_DEFINE_RECORD(ExcCamera)
ZQK_EXC_DEFINE_RECORD(ExcFullSubentPath)
ZQK_EXC_DEFINE_RECORD(ExcEntity)

}  // namespace zqk
