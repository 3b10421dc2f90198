#include "export/connect/vda_exporter.h"

#include "zqk_api/log_line.h"
#include "zqk_api/format_lists.h"

namespace zqk::ostrel::connect {

FormatList VdaExporter::formats() const { return ExporterFormats::vda(); }

// VDA-FS reads no options: the file is always one flat part.
void VdaExporter::applyFormatOptions(const ExportOptions&) {
    LogLine(4) << "VDA-FS exporter started (Connect)";
    addTextOption("Flatten", true);
}

}  // namespace zqk::ostrel::connect
