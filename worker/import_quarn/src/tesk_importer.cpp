/*
 * Sets up a TESK import: the format options are ignored, and only multi-process mode is turned
 * off, with the other settings left as they stand.
 */
#include "import_quarn/tesk_importer.h"

#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"

namespace zqk::quarn {

std::wstring TeskImporter::name() const { return L"TESK importer"; }
FormatList TeskImporter::formats() const { return ImporterFormats::tesk(); }
std::shared_ptr<IConverter> TeskImporter::create() const { return std::make_shared<TeskImporter>(); }

void TeskImporter::applyFormatOptions(const ImportOptions&) {
    LogLine(4) << "TESK importer started";
    multiProcess = false;
}

}  // namespace zqk::quarn
