/*
 * Sets up a STEP import: multi-process mode goes off, then the STEP option record is passed with
 * the importer's mode members to applyRuleB, and its PMI mode is written into the engine's
 * options. Without a record the method logs a line and returns normally, with neither the rule nor
 * the engine options applied.
 */
#include "import_quarn/step_importer.h"

#include "import_quarn/format_option_rules.h"
#include "model/enums/import_option_translations.h"
#include "ostrel/quarn/import_options_step.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/import_records.h"

namespace zqk::quarn {

std::wstring StepImporter::name() const { return L"STEP importer"; }
FormatList StepImporter::formats() const { return ImporterFormats::step(); }
std::shared_ptr<IConverter> StepImporter::create() const { return std::make_shared<StepImporter>(); }

void StepImporter::applyFormatOptions(const ImportOptions& options) {
    LogLine(4) << "STEP importer started";
    multiProcess = false;
    const auto record = options.formatOptionsAs<imp::OptionsSTEP>(imp::OptionsSTEP::kNumber);
    if (!record) {
        LogLine(2) << "STEP format options are absent";
        return;
    }
    applyRuleB(*record, {representation, previewGraphics, rootVisualization, visuPMI});
    updateEngineOptions<QOBOstImportOptionsStep>(policy, [&](QOBOstImportOptionsStep& engine) {
        engine.SetVisuPMIProcessingMode(toQOBOstVisuPMIProcessingMode(record->visuPMIProcessingMode()));
    });
}

}  // namespace zqk::quarn
