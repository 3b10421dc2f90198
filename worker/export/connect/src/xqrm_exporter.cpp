/*
 * Supplies the XQRM format list and sends Flatten as false. The option record is only checked for
 * presence: no field of it is read, and without it no format option is sent.
 */
#include "export/connect/xqrm_exporter.h"

#include "export/connect/format_option_rules.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/export_records.h"
#include "zqk_api/format_lists.h"

namespace zqk::ostrel::connect {

FormatList XqrmExporter::formats() const { return ExporterFormats::xqrm(); }

void XqrmExporter::applyFormatOptions(const ExportOptions& options) {
    LogLine(4) << "XQRM exporter started (Connect)";
    auto record = options.formatOptionsAs<exp::OptionsXQRM>(24);
    if (!record) {
        LogLine(3) << "No options for XQRM were provided by parent process.";
        return;
    }
    (void)record;
    addTextOption("Flatten", false);
}

}  // namespace zqk::ostrel::connect
