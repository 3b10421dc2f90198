/*
 * Keeps the version of an XQRM export: the setter passes it to setExportOption with its IsKnown
 * answer, and JournalValues lists the stored version.
 */
#include "ostrel/quarn/export_options_xqrm.h"

#include "export_option_setter.h"
#include "option_text.h"

using namespace ostrel::quarn::detail;

bool QOBOstExportOptionsXQRM::SetExportVersion(const QOBOstExportVersionXQRM& version) {
    static Call call("QOBOstExportOptionsXQRM::SetExportVersion");
    return setExportOption(call, m_version, version, version.IsKnown());
}

std::vector<ostrel::OptionValue> QOBOstExportOptionsXQRM::JournalValues() const {
    return {{"exportVersion", optionText(m_version.GetVersion())}};
}
