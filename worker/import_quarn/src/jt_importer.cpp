/*
 * Prepares the engine for JT files, choosing between two engine option classes by the current
 * Parasolid mode. applyFormatOptions clears multiProcess, looks up the JT record, runs rule B on
 * the representation and graphics members and lets fillJTOptions write the values into the
 * policy's options.
 */
#include "import_quarn/jt_importer.h"

#include "core/spine/engine_module.h"
#include "import_quarn/format_option_rules.h"
#include "model/enums/import_option_translations.h"
#include "ostrel/quarn/import_options_jt.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/import_records.h"

namespace zqk::quarn {

namespace {

// Both engine classes take the same values.
template <class EngineOptions>
void fillJTOptions(EngineOptions& engine, const imp::OptionsJT& record) {
    engine.SetImportEdgesMode(toQOBOstImportEdgesModeType(record.importEdgesMode()));
    engine.SetImportVisuLOD(QOBOstWString(record.importVisuLOD()));
    engine.SetUserPropertiesMode(toQOBOstUserPropertiesModeType(record.userPropertiesMode()));
}

}  // namespace

std::wstring JTImporter::name() const { return L"JT importer"; }
FormatList JTImporter::formats() const { return ImporterFormats::jt(); }
std::shared_ptr<IConverter> JTImporter::create() const { return std::make_shared<JTImporter>(); }

void JTImporter::applyFormatOptions(const ImportOptions& options) {
    const EParasolidMode mode = QobOstModule::getParasolidMode();
    LogLine(4) << L"JT " << parasolidVariantWord(mode) << L" importer started";
    // Cleared for every JT file, before the record is looked up, so a missing record does not
    // leave an earlier value standing.
    multiProcess = false;
    const auto record = options.formatOptionsAs<imp::OptionsJT>(imp::OptionsJT::kNumber);
    if (!record) {
        LogLine(2) << "JT format options are absent";
        return;
    }
    applyRuleB(*record, {representation, previewGraphics, rootVisualization, visuPMI});
    // The mode read at the top decides here too, so the logged variant and the class that is
    // filled agree. Only one of the two classes is updated per call.
    if (isDirectMode(mode)) {
        updateEngineOptions<QOBOstImportOptionsJTDirect>(
            policy, [&](QOBOstImportOptionsJTDirect& engine) { fillJTOptions(engine, *record); });
    } else {
        updateEngineOptions<QOBOstImportOptionsJT>(
            policy, [&](QOBOstImportOptionsJT& engine) { fillJTOptions(engine, *record); });
    }
}

}  // namespace zqk::quarn
