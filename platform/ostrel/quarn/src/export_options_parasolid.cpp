/*
 * Keeps the schema version and the assembly structure mode of a Parasolid export. Both setters
 * pair the new value with a validity test for setExportOption; JournalValues lists the stored
 * values as text.
 */
#include "ostrel/quarn/export_options_parasolid.h"

#include "export_option_setter.h"
#include "option_text.h"

using namespace ostrel::quarn::detail;

bool QOBOstExportOptionsParasolid::SetExportVersion(const QOBOstExportVersionParasolid& version) {
    static Call call("QOBOstExportOptionsParasolid::SetExportVersion");
    return setExportOption(call, m_version, version, version.IsKnown());
}

bool QOBOstExportOptionsParasolid::SetAssemblyStructureMode(std::int32_t mode) {
    static Call call("QOBOstExportOptionsParasolid::SetAssemblyStructureMode");
    // The test looks at the incoming mode: 0 and 1 give true, while 2 or -1 gives false.
    return setExportOption(call, m_assemblyStructureMode, mode, mode == 0 || mode == 1);
}

std::vector<ostrel::OptionValue> QOBOstExportOptionsParasolid::JournalValues() const {
    return {{"exportVersion", optionText(m_version.GetVersion())},
            {"assemblyStructureMode", std::to_string(m_assemblyStructureMode)}};
}
