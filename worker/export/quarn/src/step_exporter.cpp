/*
 * Supplies the STEP format list and hands applyFormatRecord a lambda that carries one STEP options
 * record over to the engine's option object.
 */
#include "export/quarn/step_exporter.h"

#include "export/quarn/format_record.h"
#include "model/enums/export_translations.h"
#include "model/enums/option_group_translations.h"
#include "ostrel/quarn/export_options_step.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/options/export_records.h"

namespace zqk::ostrel::quarn {

FormatList StepExporter::formats() const { return ExporterFormats::step(); }

void StepExporter::applyFormatOptions(const ExportOptions& options) {
    applyFormatRecord<exp::OptionsSTEP, QOBOstExportOptionsStep>(
        policy, options, "STEP", 9, [](const exp::OptionsSTEP& record, QOBOstExportOptionsStep& engine) {
            // Units and version are the model's own enums, so each goes through its translation
            // into the engine's enum; the file tolerance is passed on as it stands.
            engine.SetExportUnits(toQOBOstLengthUnitType(record.units()));
            engine.SetExportVersion(toQOBOstExportVersionStep(record.version()));
            engine.SetFileTolerance(record.fileTolerance());
        });
}

}  // namespace zqk::ostrel::quarn
