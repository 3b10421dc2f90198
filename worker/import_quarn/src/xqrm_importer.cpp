/*
 * Adapts the shared importer to the XQRM format: it supplies the name, the format list and new
 * instances, and carries the format's option record over into importer fields and engine options.
 */
#include "import_quarn/xqrm_importer.h"

#include "import_quarn/format_option_rules.h"
#include "model/enums/import_option_translations.h"
#include "ostrel/quarn/import_options_xqrm.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/import_records.h"

namespace zqk::quarn {

std::wstring XqrmImporter::name() const { return L"XQRM importer"; }
FormatList XqrmImporter::formats() const { return ImporterFormats::xqrm(); }
std::shared_ptr<IConverter> XqrmImporter::create() const { return std::make_shared<XqrmImporter>(); }

void XqrmImporter::applyFormatOptions(const ImportOptions& options) {
    LogLine(4) << "XQRM importer started";
    // Set before the record is looked up, so it also holds when there is none.
    multiProcess = false;
    const auto record = options.formatOptionsAs<imp::OptionsXQRM>(imp::OptionsXQRM::kNumber);
    // Without a record, the fields and the engine policy below keep the values they had.
    if (!record) {
        LogLine(2) << "XQRM format options are absent";
        return;
    }
    applyRuleB(*record, {representation, previewGraphics, rootVisualization, visuPMI});
    updateEngineOptions<QOBOstImportOptionsXQRM>(policy, [&](QOBOstImportOptionsXQRM& engine) {
        engine.SetVisuPMIProcessingMode(toQOBOstVisuPMIProcessingMode(record->visuPMIProcessingMode()));
    });
}

}  // namespace zqk::quarn
