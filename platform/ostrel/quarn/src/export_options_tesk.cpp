/*
 * Keeps the version and length unit of a Tesk export. The setters route new values through
 * setExportOption, and JournalValues lists the version before the unit.
 */
#include "ostrel/quarn/export_options_tesk.h"

#include "export_option_setter.h"
#include "option_text.h"

using namespace ostrel::quarn::detail;

bool QOBOstExportOptionsTesk::SetExportVersion(const QOBOstExportVersionTesk& version) {
    static Call call("QOBOstExportOptionsTesk::SetExportVersion");
    return setExportOption(call, m_version, version, version.IsKnown());
}

bool QOBOstExportOptionsTesk::SetExportUnits(QOBOstLengthUnitType units) {
    static Call call("QOBOstExportOptionsTesk::SetExportUnits");
    // inEngineEnum judges the incoming unit, not the one held in m_units.
    return setExportOption(call, m_units, units, inEngineEnum(units));
}

std::vector<ostrel::OptionValue> QOBOstExportOptionsTesk::JournalValues() const {
    return {{"exportVersion", optionText(m_version.GetVersion())}, {"exportUnits", optionText(m_units)}};
}
