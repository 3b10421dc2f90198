/*
 * Supplies the STEP format list and turns the STEP option record into engine options. Without a
 * record neither Flatten nor SaveVersion is sent; a version other than 1, 2 or 3 leaves out
 * SaveVersion alone.
 */
#include "export/connect/step_exporter.h"

#include "export/connect/format_option_rules.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/export_records.h"
#include "zqk_api/format_lists.h"

namespace zqk::ostrel::connect {

FormatList StepExporter::formats() const { return ExporterFormats::step(); }

void StepExporter::applyFormatOptions(const ExportOptions& options) {
    LogLine(4) << "STEP exporter started (Connect)";
    auto record = options.formatOptionsAs<exp::OptionsSTEP>(9);
    if (!record) {
        LogLine(3) << "No options for STEP were provided by parent process.";
        return;
    }
    addTextOption("Flatten", false);
    if (auto version = stepSaveVersion(static_cast<std::int32_t>(record->version())))
        addTextOption("SaveVersion", version->c_str());
}

}  // namespace zqk::ostrel::connect
