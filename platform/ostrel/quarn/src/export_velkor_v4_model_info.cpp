/*
 * Keeps the author and model names that a VelkorV4 export carries as a nested option. Both setters
 * pass the text on without a validity test here, and JournalValues supplies the entries that the
 * enclosing options object nests under "modelInfo".
 */
#include "ostrel/quarn/export_velkor_v4_model_info.h"

#include "export_option_setter.h"
#include "option_text.h"

using namespace ostrel::quarn::detail;

bool QOBOstExportVelkorV4ModelInfo::SetAuthorName(const QOBOstWString& name) {
    static Call call("QOBOstExportVelkorV4ModelInfo::SetAuthorName");
    return setExportOption(call, m_authorName, name);
}

bool QOBOstExportVelkorV4ModelInfo::SetModelName(const QOBOstWString& name) {
    static Call call("QOBOstExportVelkorV4ModelInfo::SetModelName");
    return setExportOption(call, m_modelName, name);
}

std::vector<ostrel::OptionValue> QOBOstExportVelkorV4ModelInfo::JournalValues() const {
    return {{"authorName", optionText(m_authorName)}, {"modelName", optionText(m_modelName)}};
}
