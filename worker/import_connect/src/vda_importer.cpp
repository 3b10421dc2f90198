/*
 * Prepares a VDA-FS import with fixed settings: boundary representation is requested and the
 * result is read as entities. The import options are not consulted, so an absent record makes no
 * difference.
 */
#include "import_connect/vda_importer.h"

#include "format_option_rules.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"

namespace zqk::ostrel::connect {

std::wstring VdaImporter::name() const { return L"VDA-FS importer (Connect)"; }
FormatList VdaImporter::formats() const { return ImporterFormats::vda(); }
std::shared_ptr<IConverter> VdaImporter::create() const { return std::make_shared<VdaImporter>(); }

void VdaImporter::applyFormatOptions(const ImportOptions&) {
    LogLine(4) << "VDA-FS importer started (Connect)";
    addRepresentation(textOptions, "BRep");
    importMode = kEntities;
}

}  // namespace zqk::ostrel::connect
