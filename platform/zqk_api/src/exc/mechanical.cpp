// JSON reader and writer of the records of zqk_api/exc/mechanical.h.
#include "zqk_api/exc/mechanical.h"
#include "zqk_api/exc/json_fields_text.h"

namespace zqk {

ZQK_EXC_DEFINE_OBJECT(ExcBlockMechanicalData)
ZQK_EXC_DEFINE_OBJECT(ExcRootMechanicalData)

}  // namespace zqk
