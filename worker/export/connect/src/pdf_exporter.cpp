/*
 * Supplies the 3D PDF format list and passes on the background colour from the PDF option record.
 * Options are sent only when the record exists and its colour has RGB channels; the colour then
 * travels as six hex digits, with Flatten as false.
 */
#include "export/connect/pdf_exporter.h"

#include "export/connect/format_option_rules.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/export_records.h"
#include "zqk_api/format_lists.h"

namespace zqk::ostrel::connect {

FormatList PdfExporter::formats() const { return ExporterFormats::pdf(); }

void PdfExporter::applyFormatOptions(const ExportOptions& options) {
    LogLine(4) << "3D PDF exporter started";
    auto record = options.formatOptionsAs<exp::OptionsPDF>(18);
    if (!record) {
        LogLine(3) << "No options for 3D PDF were provided by parent process.";
        return;
    }
    // Without a colour the engine keeps its own defaults: nothing is sent.
    if (!record->backgroundColor().hasRGB()) return;
    addTextOption("BackgroundColor", backgroundColorText(record->backgroundColor()).c_str());
    addTextOption("Flatten", false);
}

}  // namespace zqk::ostrel::connect
