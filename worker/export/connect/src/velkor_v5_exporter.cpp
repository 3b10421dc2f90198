/*
 * Supplies the VELKOR V5 format list and derives the engine options from the option record and the
 * output path. Flatten is sent, as false, only for a path ending in "vlkproduct" in any letter
 * case; other paths send no Flatten.
 */
#include "export/connect/velkor_v5_exporter.h"

#include "export/connect/format_option_rules.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/export_records.h"
#include "zqk_api/format_lists.h"

namespace zqk::ostrel::connect {

FormatList VelkorV5Exporter::formats() const { return ExporterFormats::velkorV5(); }

void VelkorV5Exporter::applyFormatOptions(const ExportOptions& options) {
    LogLine(4) << "VELKOR V5 exporter started (Connect)";
    auto record = options.formatOptionsAs<exp::OptionsVelkorV5>(5);
    if (!record) {
        LogLine(3) << "No options for VELKOR V5 were provided by parent process.";
        return;
    }
    if (pathEndsWith(options.path(), L"vlkproduct")) addTextOption("Flatten", false);
    if (auto version = velkorV5SaveVersion(static_cast<std::int32_t>(record->version())))
        addTextOption("SaveVersion", version->c_str());
}

}  // namespace zqk::ostrel::connect
