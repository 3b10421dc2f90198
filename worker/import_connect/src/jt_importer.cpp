/*
 * Translates the JT import record into text options. The path is not examined: with a record
 * present, each file is treated as an assembly, kept unflattened and sent through the E-BOM branch
 * of the run, while the record only decides about geometry and visualization.
 */
#include "import_connect/jt_importer.h"

#include "core/spine/engine_module.h"
#include "format_option_rules.h"
#include "import_quarn/format_option_rules.h"
#include "option_entries.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/import_records.h"

namespace zqk::ostrel::connect {

std::wstring JTImporter::name() const { return L"JT importer (Connect)"; }
FormatList JTImporter::formats() const { return ImporterFormats::jt(); }
std::shared_ptr<IConverter> JTImporter::create() const { return std::make_shared<JTImporter>(); }

void JTImporter::applyFormatOptions(const ImportOptions& options) {
    // The support mode only names the variant in the log; the options are the same.
    LogLine(4) << L"JT " << zqk::quarn::parasolidVariantWord(QobOstModule::getParasolidMode())
               << L" importer started (Connect)";
    const auto record = options.formatOptionsAs<imp::OptionsJT>(imp::OptionsJT::kNumber);
    // No record means no entries, and the import mode keeps its earlier value.
    if (!record) {
        LogLine(2) << "JT format options are absent";
        return;
    }
    addRepresentation(textOptions,
                      geometryAndVisualization(record->importGeometry(), record->importVisualization()) + "+Assembly");
    // Matches the "+Assembly" above: the E-BOM import set below needs the structure, which
    // flattening would give up.
    textOptions.Add(QOBIOptionName("Flatten"), QOBIValue(false));
    importMode = kEbom;
}

}  // namespace zqk::ostrel::connect
