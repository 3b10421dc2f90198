/*
 * Supplies the TESK format list and derives the engine options from the TESK option record and the
 * output path. Without a record the path is not looked at and no format option is sent.
 */
#include "export/connect/tesk_exporter.h"

#include "export/connect/format_option_rules.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/export_records.h"
#include "zqk_api/format_lists.h"

namespace zqk::ostrel::connect {

FormatList TeskExporter::formats() const { return ExporterFormats::tesk(); }

void TeskExporter::applyFormatOptions(const ExportOptions& options) {
    LogLine(4) << "TESK exporter started (Connect)";
    auto record = options.formatOptionsAs<exp::OptionsTesk>(3);
    if (!record) {
        LogLine(3) << "No options for TESK were provided by parent process.";
        return;
    }
    // An assembly file keeps the assembly; every other TESK file is one part.
    if (pathEndsWith(options.path(), L"akvt") || pathEndsWith(options.path(), L"akvb")) addTextOption("Flatten", false);
    // Sent as text, for example "1800" for version 2; outside 2 to 20 SaveVersion is left out.
    if (auto version = teskSaveVersion(static_cast<std::int32_t>(record->version())))
        addTextOption("SaveVersion", version->c_str());
}

}  // namespace zqk::ostrel::connect
