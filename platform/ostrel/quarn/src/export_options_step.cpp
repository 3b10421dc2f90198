/*
 * Keeps the length unit, schema version and file tolerance of a STEP export. Each setter passes
 * its field and the new value to setExportOption, and JournalValues turns what is stored into
 * named text.
 */
#include "ostrel/quarn/export_options_step.h"

#include "export_option_setter.h"
#include "option_text.h"

using namespace ostrel::quarn::detail;

bool QOBOstExportOptionsStep::SetExportUnits(QOBOstLengthUnitType units) {
    static Call call("QOBOstExportOptionsStep::SetExportUnits");
    return setExportOption(call, m_units, units, inEngineEnum(units));
}

bool QOBOstExportOptionsStep::SetExportVersion(const QOBOstExportVersionStep& version) {
    static Call call("QOBOstExportOptionsStep::SetExportVersion");
    return setExportOption(call, m_version, version, version.IsKnown());
}

bool QOBOstExportOptionsStep::SetFileTolerance(double tolerance) {
    static Call call("QOBOstExportOptionsStep::SetFileTolerance");
    // Unlike the unit and version setters, this one passes no validity test of its own, so nothing
    // here limits the tolerance.
    return setExportOption(call, m_fileTolerance, tolerance);
}

std::vector<ostrel::OptionValue> QOBOstExportOptionsStep::JournalValues() const {
    return {{"exportUnits", optionText(m_units)},
            {"exportVersion", optionText(m_version.GetVersion())},
            {"fileTolerance", optionText(m_fileTolerance)}};
}
