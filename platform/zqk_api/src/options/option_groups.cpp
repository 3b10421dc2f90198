/*
 * Expands the options record macro for the groups that lie outside the import and export
 * namespaces.
 */
#include "zqk_api/options/option_groups.h"
#include "zqk_api/exc/json_fields_text.h"

namespace zqk {

ZQK_DEFINE_OPTIONS_RECORD(OptionsGeneral)
ZQK_DEFINE_OPTIONS_RECORD(OptionsGraphical)
ZQK_DEFINE_OPTIONS_RECORD(OptionsMechanical)
ZQK_DEFINE_OPTIONS_RECORD(OptionsModeler)

}  // namespace zqk
