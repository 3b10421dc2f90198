#include "export/quarn/vda_exporter.h"

#include "export/quarn/format_record.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/options/export_records.h"

namespace zqk::ostrel::quarn {

FormatList VdaExporter::formats() const { return ExporterFormats::vda(); }

// The engine takes no options for VDA-FS.
void VdaExporter::applyFormatOptions(const ExportOptions&) { LogLine(4) << "VDA-FS exporter started"; }

}  // namespace zqk::ostrel::quarn
