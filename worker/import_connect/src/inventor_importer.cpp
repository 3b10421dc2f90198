/*
 * Translates the Inventor import record into text options and sets the import mode for the run. A
 * path that ends in "iam" marks an assembly, and that one test steers the representation, the
 * flattening and the mode, which have to agree.
 */
#include "import_connect/inventor_importer.h"

#include "format_option_rules.h"
#include "option_entries.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/import_records.h"

#include <string>

namespace zqk::ostrel::connect {

std::wstring InventorImporter::name() const { return L"Inventor importer (Connect)"; }
FormatList InventorImporter::formats() const { return ImporterFormats::inventor(); }
std::shared_ptr<IConverter> InventorImporter::create() const { return std::make_shared<InventorImporter>(); }

void InventorImporter::applyFormatOptions(const ImportOptions& options) {
    LogLine(4) << "Inventor importer started (Connect)";
    const bool assembly = endsWithLowered(options.path(), L"iam");
    const auto record = options.formatOptionsAs<imp::OptionsInventor>(imp::OptionsInventor::kNumber);
    // With no record the method ends after the log line and leaves options and mode alone.
    if (!record) {
        LogLine(2) << "Inventor format options are absent";
        return;
    }
    // An assembly gives "BRep+Assembly+PMI", a part "BRep+PMI"; visualization is not offered for
    // this format.
    addRepresentation(textOptions, std::string("BRep") + (assembly ? "+Assembly" : "") + "+PMI");
    textOptions.Add(QOBIOptionName("Flatten"), QOBIValue(!assembly));
    addModeFlag(textOptions, "TranslateHiddenEntities", record->hiddenEntitiesMode(), 1);
    addModeFlag(textOptions, "TranslateSuppressedEntities", record->suppressedEntitiesMode(), 1);
    addModeFlag(textOptions, "TranslateAllStates", record->activeStateProcessingMode(), 2);
    addAssemblySearchPath(textOptions, record->assemblySearchPaths(), options.path());
    addAssemblyPathPreference(textOptions, record->assemblyPathPreference());
    // Assemblies go on to the E-BOM import, parts to the conversion into one entity list.
    importMode = assembly ? kEbom : kEntities;
}

}  // namespace zqk::ostrel::connect
