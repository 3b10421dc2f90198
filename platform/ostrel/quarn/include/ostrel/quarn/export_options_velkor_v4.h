#pragma once
// The engine's export options of VELKOR V4 files.
#include "ostrel/enums/export_option_enums.h"
#include "ostrel/option_value.h"
#include "ostrel/quarn/export_velkor_v4_model_info.h"
#include "ostrel/quarn/export_version.h"

#include <vector>

// Stands in for the engine's VELKOR V4 export options (setters as in
// export_options_tesk.h; call "QOBOstExportOptionsVelkorV4::<setter>"). Defaults: empty model
// information, the newest version (6), edge curve mode 1.
class QOBOstExportOptionsVelkorV4 {
public:
    static constexpr const char* kClassName = "QOBOstExportOptionsVelkorV4";
    static constexpr bool kExportOptions = true;

    bool SetModelInfo(const QOBOstExportVelkorV4ModelInfo& info);
    const QOBOstExportVelkorV4ModelInfo& GetModelInfo() const { return m_modelInfo; }
    bool SetExportVersion(const QOBOstExportVersionVelkorV4& version);
    const QOBOstExportVersionVelkorV4& GetExportVersion() const { return m_version; }
    bool SetEdgeCurveMode(QOBOstEdgeCurveModeType mode);
    QOBOstEdgeCurveModeType GetEdgeCurveMode() const { return m_edgeCurveMode; }

    std::vector<ostrel::OptionValue> JournalValues() const;

private:
    QOBOstExportVelkorV4ModelInfo m_modelInfo;
    QOBOstExportVersionVelkorV4 m_version;
    QOBOstEdgeCurveModeType m_edgeCurveMode = QOBOstEdgeCurveModeType::First;
};
