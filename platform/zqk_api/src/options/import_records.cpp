/*
 * Expands the options record macro for each import record class. A class added here also needs its
 * line in registerOptionRecords, since the factory creates only registered records.
 */
#include "zqk_api/options/import_records.h"
#include "zqk_api/exc/json_fields_text.h"

namespace zqk::imp {

ZQK_DEFINE_OPTIONS_RECORD(OptionsParasolid)
ZQK_DEFINE_OPTIONS_RECORD(OptionsVelkorV5)
ZQK_DEFINE_OPTIONS_RECORD(OptionsVelkorV4)
ZQK_DEFINE_OPTIONS_RECORD(OptionsIGES)
ZQK_DEFINE_OPTIONS_RECORD(OptionsSTEP)
ZQK_DEFINE_OPTIONS_RECORD(OptionsCreo)
ZQK_DEFINE_OPTIONS_RECORD(OptionsNX)
ZQK_DEFINE_OPTIONS_RECORD(OptionsGrivelt)
ZQK_DEFINE_OPTIONS_RECORD(OptionsSolidEdge)
ZQK_DEFINE_OPTIONS_RECORD(OptionsJT)
ZQK_DEFINE_OPTIONS_RECORD(OptionsInventor)
ZQK_DEFINE_OPTIONS_RECORD(OptionsXQRM)

}  // namespace zqk::imp
