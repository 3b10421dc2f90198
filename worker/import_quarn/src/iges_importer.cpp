/*
 * Carries the IGES format record over to the engine's IGES import options: which entities to
 * import, and how to treat hidden entities, copious data and trim curves. Without a record, a line
 * is logged and the engine's options stay as they are.
 */
#include "import_quarn/iges_importer.h"

#include "import_quarn/format_option_rules.h"
#include "model/enums/import_option_translations.h"
#include "ostrel/quarn/import_options_iges.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/import_records.h"

namespace zqk::quarn {

std::wstring IgesImporter::name() const { return L"IGES importer"; }
FormatList IgesImporter::formats() const { return ImporterFormats::iges(); }
std::shared_ptr<IConverter> IgesImporter::create() const { return std::make_shared<IgesImporter>(); }

void IgesImporter::applyFormatOptions(const ImportOptions& options) {
    LogLine(4) << "IGES importer started";
    // Set before the record check, so an IGES import runs single-processed whether or not a record
    // came with it.
    multiProcess = false;
    const auto record = options.formatOptionsAs<imp::OptionsIGES>(imp::OptionsIGES::kNumber);
    if (!record) {
        LogLine(2) << "IGES format options are absent";
        return;
    }
    // The translation functions map the record's values to the engine's enums, so a new setting
    // needs both a translation and a setter call here.
    updateEngineOptions<QOBOstImportOptionsIges>(policy, [&](QOBOstImportOptionsIges& engine) {
        // The engine's flag answer says nothing the import could act on.
        (void)engine.SetImportEntities(toQOBOstOptionImportEntities(record->importEntities()));
        engine.SetTranslateHiddenEntitiesMode(toQOBOstTranslateHiddenEntitiesModeType(record->hiddenEntitiesMode()));
        engine.SetCopiousDataMode(toQOBOstCopiousDataModeType(record->copiousDataMode()));
        engine.SetTrimCurvePreferenceMode(
            toQOBOstTrimCurveImportPreferenceModeType(record->trimCurveImportPreferenceMode()));
    });
}

}  // namespace zqk::quarn
