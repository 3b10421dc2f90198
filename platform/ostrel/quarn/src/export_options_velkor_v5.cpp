/*
 * Keeps the version of a VelkorV5 export: the setter passes it to setExportOption with the
 * version's own IsKnown answer, and JournalValues lists it as text.
 */
#include "ostrel/quarn/export_options_velkor_v5.h"

#include "export_option_setter.h"
#include "option_text.h"

using namespace ostrel::quarn::detail;

bool QOBOstExportOptionsVelkorV5::SetExportVersion(const QOBOstExportVersionVelkorV5& version) {
    static Call call("QOBOstExportOptionsVelkorV5::SetExportVersion");
    return setExportOption(call, m_version, version, version.IsKnown());
}

std::vector<ostrel::OptionValue> QOBOstExportOptionsVelkorV5::JournalValues() const {
    return {{"exportVersion", optionText(m_version.GetVersion())}};
}
