/*
 * Supplies the XQRM format list and hands applyFormatRecord a lambda that translates the record's
 * version, the one option carried over, into the engine's enum.
 */
#include "export/quarn/xqrm_exporter.h"

#include "export/quarn/format_record.h"
#include "model/enums/export_translations.h"
#include "ostrel/quarn/export_options_xqrm.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/options/export_records.h"

namespace zqk::ostrel::quarn {

FormatList XqrmExporter::formats() const { return ExporterFormats::xqrm(); }

void XqrmExporter::applyFormatOptions(const ExportOptions& options) {
    applyFormatRecord<exp::OptionsXQRM, QOBOstExportOptionsXQRM>(
        policy, options, "XQRM", 24, [](const exp::OptionsXQRM& record, QOBOstExportOptionsXQRM& engine) {
            engine.SetExportVersion(toQOBOstExportVersionXQRM(record.version()));
        });
}

}  // namespace zqk::ostrel::quarn
