/*
 * Supplies the TESK format list, notes from the target path whether an assembly file is wanted,
 * and hands applyFormatRecord a lambda that translates version and units for the engine.
 */
#include "export/quarn/tesk_exporter.h"

#include "export/quarn/format_record.h"
#include "export/connect/format_option_rules.h"
#include "model/enums/export_translations.h"
#include "model/enums/option_group_translations.h"
#include "ostrel/quarn/export_options_tesk.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/options/export_records.h"

namespace zqk::ostrel::quarn {

FormatList TeskExporter::formats() const { return ExporterFormats::tesk(); }

void TeskExporter::applyFormatOptions(const ExportOptions& options) {
    // Either suffix makes this true and any other path sets it back to false, so the flag follows
    // the options of the current call.
    assemblyFile = connect::pathEndsWith(options.path(), L".akvb") || connect::pathEndsWith(options.path(), L".akvt");
    applyFormatRecord<exp::OptionsTesk, QOBOstExportOptionsTesk>(
        policy, options, "TESK", 3, [](const exp::OptionsTesk& record, QOBOstExportOptionsTesk& engine) {
            engine.SetExportVersion(toQOBOstExportVersionTesk(record.version()));
            engine.SetExportUnits(toQOBOstLengthUnitType(record.units()));
        });
}

}  // namespace zqk::ostrel::quarn
