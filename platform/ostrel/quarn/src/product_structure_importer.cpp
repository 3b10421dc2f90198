/*
 * Reads a document's product structure under a journal record and hands it out twice, to the
 * caller's inputProductStructure and inside the result, both from one StructureData. The scripted
 * part runs first, so a planned failure or an abort raises before the structure is read and leaves
 * the caller's object as it was.
 */
#include "ostrel/quarn/product_structure_importer.h"

#include "document_access.h"
#include "import_call.h"
#include "result_data.h"
#include "script_state.h"
#include "structure_data.h"

using namespace ostrel::quarn::detail;

QOBOstPSImportResult QOBOstProductStructureImporter::ImportWithPolicy(
    const QOBOstPolicy& policy, const QOBOstDocument& document, QOBOstInputProductStructure& inputProductStructure) {
    static Call call("QOBOstProductStructureImporter::ImportWithPolicy");
    return journaledCall(
        ostrel::quarn::journal::CallRecord(call.name, pathText(document)), [&](ostrel::quarn::journal::CallRecord&) {
            document.LoadedModel();
            runScriptedCall(call, &DocumentAccess::script(document), std::nullopt, GetProgressCallBack(), &document);
            std::shared_ptr<const StructureData> structure = StructureData::read(document, policy);
            auto result = std::make_shared<ResultData>();
            result->model = structure->model;
            result->structure = structure;
            result->missingFiles = structure->missingFiles;
            // Comes last because it moves structure away, after the result has taken the model and
            // missing files from it.
            StructureData::assign(inputProductStructure, std::move(structure));
            return ResultData::make<QOBOstPSImportResult>(std::move(result));
        });
}
