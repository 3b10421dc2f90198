/*
 * Supplies the IGES format list and passes the IGES record's settings to the engine through the
 * policy shared with the other option groups.
 */
#include "export/quarn/iges_exporter.h"

#include "export/quarn/format_record.h"
#include "model/enums/option_group_translations.h"
#include "ostrel/quarn/export_options_iges.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/options/export_records.h"

namespace zqk::ostrel::quarn {

FormatList IgesExporter::formats() const { return ExporterFormats::iges(); }

void IgesExporter::applyFormatOptions(const ExportOptions& options) {
    applyFormatRecord<exp::OptionsIGES, QOBOstExportOptionsIges>(
        policy, options, "IGES", 8, [](const exp::OptionsIGES& record, QOBOstExportOptionsIges& engine) {
            // The units are the one field this callback takes from the record, translated to the
            // engine's own enum first.
            engine.SetExportUnits(toQOBOstLengthUnitType(record.units()));
        });
}

}  // namespace zqk::ostrel::quarn
