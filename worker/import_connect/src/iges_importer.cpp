/*
 * Translates the IGES import record into text options. The file name plays no part here: every
 * IGES file with a record is read as a possible assembly, unflattened, and goes through the E-BOM
 * branch of the run.
 */
#include "import_connect/iges_importer.h"

#include "format_option_rules.h"
#include "option_entries.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/import_records.h"

namespace zqk::ostrel::connect {

std::wstring IgesImporter::name() const { return L"IGES importer (Connect)"; }
FormatList IgesImporter::formats() const { return ImporterFormats::iges(); }
std::shared_ptr<IConverter> IgesImporter::create() const { return std::make_shared<IgesImporter>(); }

void IgesImporter::applyFormatOptions(const ImportOptions& options) {
    LogLine(4) << "IGES importer started (Connect)";
    const auto record = options.formatOptionsAs<imp::OptionsIGES>(imp::OptionsIGES::kNumber);
    // A missing record leaves the options and the import mode as they were.
    if (!record) {
        LogLine(2) << "IGES format options are absent";
        return;
    }
    addRepresentation(textOptions, "BRep+Assembly");
    textOptions.Add(QOBIOptionName("Flatten"), QOBIValue(false));
    addModeFlag(textOptions, "TranslateHiddenEntities", record->hiddenEntitiesMode(), 1);
    // The two entries exclude each other: mode 2 adds the first, mode 3 the second, and any other
    // value adds neither.
    const int copiousData = static_cast<int>(record->copiousDataMode());
    if (copiousData == 2) textOptions.Add(QOBIOptionName("CopiousToManyCurves"), QOBIValue(true));
    if (copiousData == 3) textOptions.Add(QOBIOptionName("CopiousToStraightCurves"), QOBIValue(true));
    importMode = kEbom;
}

}  // namespace zqk::ostrel::connect
