/*
 * Sets the text options and the import mode for a Parasolid import, from the record that the
 * import options hold under the Parasolid number. The results go into textOptions and importMode,
 * not into a return value. Each call of create gives a new importer, so these settings are not
 * carried over from another instance.
 */
#include "import_connect/parasolid_importer.h"

#include "core/spine/engine_module.h"
#include "format_option_rules.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/import_records.h"

namespace zqk::ostrel::connect {

std::wstring ParasolidImporter::name() const { return L"Parasolid importer (Connect)"; }
FormatList ParasolidImporter::formats() const { return ImporterFormats::parasolid(); }
std::shared_ptr<IConverter> ParasolidImporter::create() const { return std::make_shared<ParasolidImporter>(); }

void ParasolidImporter::applyFormatOptions(const ImportOptions& options) {
    // The support mode only names the importer in its start line; the options are the same.
    const char* word = QobOstModule::getParasolidMode() != eParasolidDirect ? "Kernel" : "Direct";
    LogLine(4) << "Parasolid " << word << " importer started (Connect)";
    const auto record = options.formatOptionsAs<imp::OptionsParasolid>(imp::OptionsParasolid::kNumber);
    if (!record) {
        // A missing record ends the call before any entry is added or the mode is set.
        LogLine(2) << "Parasolid format options are absent";
        return;
    }
    addRepresentation(textOptions, "BRep+Assembly");
    textOptions.Add(QOBIOptionName("Flatten"), QOBIValue(false));
    // True only for hidden-entities mode 1; each other mode gives false.
    textOptions.Add(QOBIOptionName("TranslateHiddenEntities"),
                    QOBIValue(record->hiddenEntitiesMode() == ETranslateHiddenEntitiesModeType{1}));
    importMode = kEbom;
}

}  // namespace zqk::ostrel::connect
