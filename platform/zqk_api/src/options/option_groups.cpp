#include "zqk_api/options/option_groups.h"

namespace zqk {

ZQK_DEFINE_OPTIONS_RECORD(OptionsGeneral)
ZQK_DEFINE_OPTIONS_RECORD(OptionsGraphical)
ZQK_DEFINE_OPTIONS_RECORD(OptionsMechanical)
ZQK_DEFINE_OPTIONS_RECORD(OptionsModeler)

}  // namespace zqk
