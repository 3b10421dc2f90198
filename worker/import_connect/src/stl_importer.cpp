/*
 * Prepares an STL import with fixed settings: only the visualization representation is asked for,
 * and the import mode matches it. The import options are not read, so no option record is needed.
 */
#include "import_connect/stl_importer.h"

#include "format_option_rules.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"

namespace zqk::ostrel::connect {

std::wstring StlImporter::name() const { return L"STL importer (Connect)"; }
FormatList StlImporter::formats() const { return ImporterFormats::stl(); }
std::shared_ptr<IConverter> StlImporter::create() const { return std::make_shared<StlImporter>(); }

void StlImporter::applyFormatOptions(const ImportOptions&) {
    LogLine(4) << "STL importer started (Connect)";
    addRepresentation(textOptions, "Visualization");
    importMode = kVisualizationOnly;
}

}  // namespace zqk::ostrel::connect
