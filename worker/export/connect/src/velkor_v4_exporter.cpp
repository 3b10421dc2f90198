/*
 * Supplies the VELKOR V4 format list and sends Flatten as true together with the save version,
 * which is 18 plus the record's number: 1 gives 19 and 6 gives 24. Without a record neither option
 * is sent.
 */
#include "export/connect/velkor_v4_exporter.h"

#include "export/connect/format_option_rules.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/export_records.h"
#include "zqk_api/format_lists.h"

namespace zqk::ostrel::connect {

FormatList VelkorV4Exporter::formats() const { return ExporterFormats::velkorV4(); }

void VelkorV4Exporter::applyFormatOptions(const ExportOptions& options) {
    LogLine(4) << "VELKOR V4 exporter started (Connect)";
    auto record = options.formatOptionsAs<exp::OptionsVelkorV4>(7);
    if (!record) {
        LogLine(3) << "No options for VELKOR V4 were provided by parent process.";
        return;
    }
    addTextOption("Flatten", true);
    if (auto version = velkorV4SaveVersion(static_cast<std::int32_t>(record->version())))
        addTextOption("SaveVersion", *version);
}

}  // namespace zqk::ostrel::connect
