#include "import_quarn/stl_importer.h"

#include "import_quarn/format_option_rules.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"

namespace zqk::quarn {

std::wstring StlImporter::name() const { return L"STL importer"; }
FormatList StlImporter::formats() const { return ImporterFormats::stl(); }
std::shared_ptr<IConverter> StlImporter::create() const { return std::make_shared<StlImporter>(); }

void StlImporter::applyFormatOptions(const ImportOptions&) {
    LogLine(4) << "STL importer started";
    multiProcess = false;
    // A mesh file has no geometry of its own to import.
    representation = kVisualizationOnly;
}

}  // namespace zqk::quarn
