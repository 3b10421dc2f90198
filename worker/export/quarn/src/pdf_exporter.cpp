/*
 * Supplies the PDF format list and passes the PDF record's background colour to the engine's
 * options.
 */
#include "export/quarn/pdf_exporter.h"

#include "export/quarn/format_record.h"
#include "ostrel/quarn/export_options_pdf.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/options/export_records.h"

namespace zqk::ostrel::quarn {

FormatList PdfExporter::formats() const { return ExporterFormats::pdf(); }

void PdfExporter::applyFormatOptions(const ExportOptions& options) {
    applyFormatRecord<exp::OptionsPDF, QOBOstExportOptionsPDF>(
        policy, options, "3D PDF", 18, [](const exp::OptionsPDF& record, QOBOstExportOptionsPDF& engine) {
            const ExcColor& background = record.backgroundColor();
            // A background without RGB makes no call, so the colour already in the engine's
            // options stays; alpha is not passed on.
            if (background.hasRGB()) engine.SetBackgroundColor(background[0], background[1], background[2]);
        });
}

}  // namespace zqk::ostrel::quarn
