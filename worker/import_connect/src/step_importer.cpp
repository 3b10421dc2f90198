/*
 * Prepares a STEP import by turning the STEP option record into text options and choosing the
 * E-BOM import mode. Without a record it logs the absence and returns before any option or mode is
 * set.
 */
#include "import_connect/step_importer.h"

#include "format_option_rules.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/import_records.h"

#include <string>

namespace zqk::ostrel::connect {

std::wstring StepImporter::name() const { return L"STEP importer (Connect)"; }
FormatList StepImporter::formats() const { return ImporterFormats::step(); }
std::shared_ptr<IConverter> StepImporter::create() const { return std::make_shared<StepImporter>(); }

void StepImporter::applyFormatOptions(const ImportOptions& options) {
    LogLine(4) << "STEP importer started (Connect)";
    const auto record = options.formatOptionsAs<imp::OptionsSTEP>(imp::OptionsSTEP::kNumber);
    if (!record) {
        LogLine(2) << "STEP format options are absent";
        return;
    }
    // Assembly is always asked for and the other parts are appended: with visualization on and PMI
    // mode 1 the text is "Assembly+Visualization+PMI". Any other PMI mode adds nothing.
    std::string representation = "Assembly";
    if (record->importVisualization()) representation += "+Visualization";
    if (static_cast<int>(record->visuPMIProcessingMode()) == 1) representation += "+PMI";
    addRepresentation(textOptions, representation);
    textOptions.Add(QOBIOptionName("Flatten"), QOBIValue(false));
    textOptions.Add(QOBIOptionName("TranslateLayersAndFilters"), QOBIValue(true));
    importMode = kEbom;
}

}  // namespace zqk::ostrel::connect
