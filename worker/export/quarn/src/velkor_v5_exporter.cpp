/*
 * Supplies the VELKOR V5 format list, notes from the target path whether an assembly file is
 * wanted, and hands applyFormatRecord a lambda that translates the version.
 */
#include "export/quarn/velkor_v5_exporter.h"

#include "export/quarn/format_record.h"
#include "export/connect/format_option_rules.h"
#include "model/enums/export_translations.h"
#include "ostrel/quarn/export_options_velkor_v5.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/options/export_records.h"

namespace zqk::ostrel::quarn {

FormatList VelkorV5Exporter::formats() const { return ExporterFormats::velkorV5(); }

void VelkorV5Exporter::applyFormatOptions(const ExportOptions& options) {
    // Assigned on each call, so a path with another suffix clears the flag.
    assemblyFile = connect::pathEndsWith(options.path(), L".vlkproduct");
    applyFormatRecord<exp::OptionsVelkorV5, QOBOstExportOptionsVelkorV5>(
        policy, options, "VELKOR V5", 5, [](const exp::OptionsVelkorV5& record, QOBOstExportOptionsVelkorV5& engine) {
            engine.SetExportVersion(toQOBOstExportVersionVelkorV5(record.version()));
        });
}

}  // namespace zqk::ostrel::quarn
