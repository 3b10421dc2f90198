/*
 * Translates the Grivelt import record into the text options of the conversion and picks the
 * import mode that the base run switches on afterwards. Whether the path names an assembly decides
 * the representation, the flattening and the mode together, so these three have to stay in step.
 */
#include "import_connect/grivelt_importer.h"

#include "core/spine/engine_module.h"
#include "format_option_rules.h"
#include "import_quarn/format_option_rules.h"
#include "option_entries.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/import_records.h"

#include <string>

namespace zqk::ostrel::connect {
std::wstring GriveltImporter::name() const { return L"Grivelt importer (Connect)"; }
FormatList GriveltImporter::formats() const { return ImporterFormats::grivelt(); }
std::shared_ptr<IConverter> GriveltImporter::create() const { return std::make_shared<GriveltImporter>(); }

void GriveltImporter::applyFormatOptions(const ImportOptions& options) {
    // The support mode only names the variant in the log; the options are the same.
    LogLine(4) << L"Grivelt " << zqk::quarn::parasolidVariantWord(QobOstModule::getParasolidMode())
               << L" importer started (Connect)";
    const bool assembly = endsWithLowered(options.path(), L"grvasm");
    const auto record = options.formatOptionsAs<imp::OptionsGrivelt>(imp::OptionsGrivelt::kNumber);
    // Without a record neither the text options nor the import mode are touched.
    if (!record) {
        LogLine(2) << "Grivelt format options are absent";
        return;
    }
    // The parts are joined in a fixed order: an assembly with visualization gives
    // "Visualization+Assembly+PMI", a single part without it gives "BRep+PMI".
    std::string representation = record->importVisualization() ? "Visualization" : "BRep";
    if (assembly) representation += "+Assembly";
    representation += "+PMI";
    addRepresentation(textOptions, representation);
    textOptions.Add(QOBIOptionName("Flatten"), QOBIValue(!assembly));
    addModeFlag(textOptions, "TranslateHiddenEntities", record->hiddenEntitiesMode(), 1);
    addModeFlag(textOptions, "TranslateSuppressedEntities", record->suppressedEntitiesMode(), 1);
    addAssemblySearchPath(textOptions, record->assemblySearchPaths(), options.path());
    addFileVersionSupportMode(textOptions);
    addAssemblyPathPreference(textOptions, record->assemblyPathPreference());
    addConfigurationName(textOptions, record->importConfiguration());
    // An assembly takes the E-BOM branch of the run, a part the branch that converts it to one
    // entity list.
    importMode = assembly ? kEbom : kEntities;
}

}  // namespace zqk::ostrel::connect
