/*
 * Imports one document's visualization into a result that holds the loaded model and the reference
 * of its part. Both entry points hand their own Call and the importer's progress callback to
 * importVisualization, which works inside a journaled call: load the model, find the part, run the
 * scripted call, build the result.
 */
#include "ostrel/quarn/visualization_importer.h"

#include "document_access.h"
#include "import_call.h"
#include "result_data.h"
#include "script_state.h"

using namespace ostrel::quarn::detail;

namespace {

QOBOstVisuImportResult importVisualization(Call& call, const QOBOstDocument& document,
                                           QOBOstProgressCallBack callback) {
    return journaledCall(ostrel::quarn::journal::CallRecord(call.name, pathText(document)), [&](ostrel::quarn::journal::CallRecord& record) {
        record.reference = DocumentAccess::scriptReference(document);  // journaled also when the read fails
        std::shared_ptr<const ostrel::model::Model> model = document.LoadedModel();
        const std::uint32_t part = partReferenceOf(document, *model);
        // Replaces the provisional reference now that the part is known; runScriptedCall below
        // must get this one.
        record.reference = scriptReferenceOf(document, part);
        runScriptedCall(call, &DocumentAccess::script(document), record.reference, callback, &document);
        auto result = std::make_shared<ResultData>();
        // The model is moved only here, after partReferenceOf has read through it.
        result->model = std::move(model);
        result->partReference = part;
        return ResultData::make<QOBOstVisuImportResult>(std::move(result));
    });
}

}  // namespace

QOBOstVisuImportResult QOBOstVisualizationImporter::ImportWithPolicy(const QOBOstPolicy&,
                                                                     const QOBOstDocument& document) {
    // Built on the first run of this entry point and shared by later ones.
    static Call call("QOBOstVisualizationImporter::ImportWithPolicy");
    return importVisualization(call, document, GetProgressCallBack());
}

QOBOstVisuImportResult QOBOstVisualizationImporter::Import(const QOBOstDocument& document) {
    static Call call("QOBOstVisualizationImporter::Import");
    return importVisualization(call, document, GetProgressCallBack());
}
