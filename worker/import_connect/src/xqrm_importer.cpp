/*
 * Prepares an XQRM import: the option record decides between geometry and visualization, while the
 * assembly structure is always requested and kept unflattened. Without a record the method logs
 * that and returns before setting anything.
 */
#include "import_connect/xqrm_importer.h"

#include "format_option_rules.h"
#include "option_entries.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/import_records.h"

namespace zqk::ostrel::connect {

std::wstring XqrmImporter::name() const { return L"XQRM importer (Connect)"; }
FormatList XqrmImporter::formats() const { return ImporterFormats::xqrm(); }
std::shared_ptr<IConverter> XqrmImporter::create() const { return std::make_shared<XqrmImporter>(); }

void XqrmImporter::applyFormatOptions(const ImportOptions& options) {
    LogLine(4) << "XQRM importer started (Connect)";
    const auto record = options.formatOptionsAs<imp::OptionsXQRM>(imp::OptionsXQRM::kNumber);
    if (!record) {
        LogLine(2) << "XQRM format options are absent";
        return;
    }
    // The two switches only shape the first part of the text; "+Assembly" is appended whatever
    // they are, in keeping with the assembly import mode below.
    addRepresentation(textOptions,
                      geometryAndVisualization(record->importGeometry(), record->importVisualization()) + "+Assembly");
    textOptions.Add(QOBIOptionName("Flatten"), QOBIValue(false));
    importMode = kAssemblyModels;
}

}  // namespace zqk::ostrel::connect
