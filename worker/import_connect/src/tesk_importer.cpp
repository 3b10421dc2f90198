/*
 * Prepares a TESK import from the file path alone, without an option record. The path's ending
 * decides between assembly and single part, and that one decision sets the representation, the
 * flattening and the import mode together.
 */
#include "import_connect/tesk_importer.h"

#include "format_option_rules.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"

namespace zqk::ostrel::connect {

std::wstring TeskImporter::name() const { return L"TESK importer (Connect)"; }
FormatList TeskImporter::formats() const { return ImporterFormats::tesk(); }
std::shared_ptr<IConverter> TeskImporter::create() const { return std::make_shared<TeskImporter>(); }

void TeskImporter::applyFormatOptions(const ImportOptions& options) {
    LogLine(4) << "TESK importer started (Connect)";
    const bool assembly = endsWithLowered(options.path(), L"akvt") || endsWithLowered(options.path(), L"akvb");
    addRepresentation(textOptions, assembly ? "BRep+Assembly" : "BRep");
    // Flattening is the opposite of assembly: a path ending in "akvt" keeps its structure, while
    // other parts are flattened.
    textOptions.Add(QOBIOptionName("Flatten"), QOBIValue(!assembly));
    textOptions.Add(QOBIOptionName("TranslateHiddenEntities"), QOBIValue(true));
    importMode = assembly ? kAssemblyModels : kEntities;
}

}  // namespace zqk::ostrel::connect
