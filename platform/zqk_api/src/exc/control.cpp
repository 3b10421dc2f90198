// JSON reader and writer of the records of zqk_api/exc/control.h.
#include "zqk_api/exc/control.h"
#include "zqk_api/exc/json_fields_text.h"

namespace zqk {

ZQK_EXC_DEFINE_OBJECT(ExcProgress)
ZQK_EXC_DEFINE_OBJECT(ExcStageFinished)
ZQK_EXC_DEFINE_OBJECT(ExcMessage)

}  // namespace zqk
