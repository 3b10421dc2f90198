/*
 * Supplies the Parasolid format list, ties the exporter's availability to a mode of the engine
 * module, and passes the Parasolid record's version to the engine's options.
 */
#include "export/quarn/parasolid_exporter.h"

#include "export/quarn/format_record.h"
#include "core/spine/engine_module.h"
#include "model/enums/export_translations.h"
#include "ostrel/quarn/export_options_parasolid.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/options/export_records.h"

namespace zqk::ostrel::quarn {

FormatList ParasolidExporter::formats() const { return ExporterFormats::parasolid(); }

// A mode other than 1 makes the exporter report itself unavailable.
bool ParasolidExporter::isAvailable() const { return QobOstModule::getParasolidMode() == 1; }

void ParasolidExporter::applyFormatOptions(const ExportOptions& options) {
    applyFormatRecord<exp::OptionsParasolid, QOBOstExportOptionsParasolid>(
        policy, options, "Parasolid", 4, [](const exp::OptionsParasolid& record, QOBOstExportOptionsParasolid& engine) {
            engine.SetExportVersion(toQOBOstExportVersionParasolid(record.version()));
            // This mode is fixed here and not read from the record.
            engine.SetAssemblyStructureMode(0);
        });
}

}  // namespace zqk::ostrel::quarn
