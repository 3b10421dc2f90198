/*
 * Supplies the Parasolid format list, reports whether the exporter can be used, and turns the
 * Parasolid option record into engine options. Without a record no format option is sent.
 */
#include "export/connect/parasolid_exporter.h"

#include "core/spine/engine_module.h"
#include "export/connect/format_option_rules.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/export_records.h"
#include "zqk_api/format_lists.h"

namespace zqk::ostrel::connect {

FormatList ParasolidExporter::formats() const { return ExporterFormats::parasolid(); }

// Only mode 1 counts as available.
bool ParasolidExporter::isAvailable() const { return QobOstModule::getParasolidMode() == 1; }

void ParasolidExporter::applyFormatOptions(const ExportOptions& options) {
    LogLine(4) << "Parasolid exporter started (Connect)";
    auto record = options.formatOptionsAs<exp::OptionsParasolid>(4);
    if (!record) {
        LogLine(3) << "No options for Parasolid were provided by parent process.";
        return;
    }
    addTextOption("Flatten", false);
    addTextOption("PreserveAssemblyStructure", std::int32_t{0});
    // The number is sent as an integer, for example 120 for version 2; outside 2 to 28 SaveVersion
    // is left out.
    if (auto version = parasolidSaveVersion(static_cast<std::int32_t>(record->version())))
        addTextOption("SaveVersion", *version);
}

}  // namespace zqk::ostrel::connect
