/*
 * Keeps the length unit of an IGES export. The setter hands the new unit and its inEngineEnum test
 * to setExportOption, and JournalValues lists the stored unit as text.
 */
#include "ostrel/quarn/export_options_iges.h"

#include "export_option_setter.h"
#include "option_text.h"

using namespace ostrel::quarn::detail;

bool QOBOstExportOptionsIges::SetExportUnits(QOBOstLengthUnitType units) {
    static Call call("QOBOstExportOptionsIges::SetExportUnits");
    return setExportOption(call, m_units, units, inEngineEnum(units));
}

std::vector<ostrel::OptionValue> QOBOstExportOptionsIges::JournalValues() const {
    return {{"exportUnits", optionText(m_units)}};
}
