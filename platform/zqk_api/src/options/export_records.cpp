/*
 * Expands the options record macro for each export record class; the namespace keeps OptionsSTEP
 * and others apart from the import classes of the same name.
 */
#include "zqk_api/options/export_records.h"
#include "zqk_api/exc/json_fields_text.h"

namespace zqk::exp {

ZQK_DEFINE_OPTIONS_RECORD(OptionsTesk)
ZQK_DEFINE_OPTIONS_RECORD(OptionsParasolid)
ZQK_DEFINE_OPTIONS_RECORD(OptionsVelkorV5)
ZQK_DEFINE_OPTIONS_RECORD(OptionsVelkorV4)
ZQK_DEFINE_OPTIONS_RECORD(OptionsIGES)
ZQK_DEFINE_OPTIONS_RECORD(OptionsSTEP)
ZQK_DEFINE_OPTIONS_RECORD(OptionsPDF)
ZQK_DEFINE_OPTIONS_RECORD(OptionsXQRM)

}  // namespace zqk::exp
