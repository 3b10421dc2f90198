/*
 * Supplies the VELKOR V4 format list and hands applyFormatRecord a lambda that carries model
 * information, version and edge curve mode over to the engine.
 */
#include "export/quarn/velkor_v4_exporter.h"

#include "export/quarn/format_record.h"
#include "model/enums/export_translations.h"
#include "ostrel/quarn/export_options_velkor_v4.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/options/export_records.h"

namespace zqk::ostrel::quarn {

FormatList VelkorV4Exporter::formats() const { return ExporterFormats::velkorV4(); }

void VelkorV4Exporter::applyFormatOptions(const ExportOptions& options) {
    applyFormatRecord<exp::OptionsVelkorV4, QOBOstExportOptionsVelkorV4>(
        policy, options, "VELKOR V4", 7, [](const exp::OptionsVelkorV4& record, QOBOstExportOptionsVelkorV4& engine) {
            // Author and model name do not go to the options directly: they are gathered in a
            // model info object, which is filled completely before SetModelInfo receives it.
            QOBOstExportVelkorV4ModelInfo modelInfo;
            modelInfo.SetAuthorName(QOBOstWString(record.authorName()));
            modelInfo.SetModelName(QOBOstWString(record.modelName()));
            engine.SetModelInfo(modelInfo);
            engine.SetExportVersion(toQOBOstExportVersionVelkorV4(record.version()));
            engine.SetEdgeCurveMode(toQOBOstEdgeCurveModeType(record.edgeCurveMode()));
        });
}

}  // namespace zqk::ostrel::quarn
