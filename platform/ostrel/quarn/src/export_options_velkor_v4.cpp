/*
 * Keeps the model info, version and edge curve mode of a VelkorV4 export. The model info is an
 * options object of its own, so JournalValues builds its list in steps: the nested entries first,
 * then the two plain values.
 */
#include "ostrel/quarn/export_options_velkor_v4.h"

#include "export_option_setter.h"
#include "option_text.h"

using namespace ostrel::quarn::detail;

bool QOBOstExportOptionsVelkorV4::SetModelInfo(const QOBOstExportVelkorV4ModelInfo& info) {
    static Call call("QOBOstExportOptionsVelkorV4::SetModelInfo");
    // The info is passed on as one value without a validity test here; its names are set
    // beforehand through its own setters.
    return setExportOption(call, m_modelInfo, info);
}

bool QOBOstExportOptionsVelkorV4::SetExportVersion(const QOBOstExportVersionVelkorV4& version) {
    static Call call("QOBOstExportOptionsVelkorV4::SetExportVersion");
    return setExportOption(call, m_version, version, version.IsKnown());
}

bool QOBOstExportOptionsVelkorV4::SetEdgeCurveMode(QOBOstEdgeCurveModeType mode) {
    static Call call("QOBOstExportOptionsVelkorV4::SetEdgeCurveMode");
    return setExportOption(call, m_edgeCurveMode, mode, inEngineEnum(mode));
}

std::vector<ostrel::OptionValue> QOBOstExportOptionsVelkorV4::JournalValues() const {
    std::vector<ostrel::OptionValue> values;
    appendNested(values, "modelInfo", m_modelInfo.JournalValues());
    values.push_back({"exportVersion", optionText(m_version.GetVersion())});
    values.push_back({"edgeCurveMode", optionText(m_edgeCurveMode)});
    return values;
}
