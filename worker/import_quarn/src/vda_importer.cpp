/*
 * Sets up a VDA-FS import: no format option is read, and applyFormatOptions changes nothing but
 * multi-process mode, which it turns off after a log line.
 */
#include "import_quarn/vda_importer.h"

#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"

namespace zqk::quarn {

std::wstring VdaImporter::name() const { return L"VDA-FS importer"; }
FormatList VdaImporter::formats() const { return ImporterFormats::vda(); }
std::shared_ptr<IConverter> VdaImporter::create() const { return std::make_shared<VdaImporter>(); }

void VdaImporter::applyFormatOptions(const ImportOptions&) {
    LogLine(4) << "VDA-FS importer started";
    multiProcess = false;
}

}  // namespace zqk::quarn
