/*
 * Imports data from a product structure through importFromStructure, handing it a callback that
 * writes the import's log lines and keeps the log file in the result.
 */
#include "ostrel/quarn/product_structure_data_importer.h"

#include "log_file.h"
#include "ostrel/model/model.h"
#include "structure_call.h"

QOBOstPSDataImportResult QOBOstProductStructureDataImporter::ImportWithPolicy(
    const QOBOstPolicy& policy, const QOBOstInputProductStructure& inputProductStructure) {
    using namespace ostrel::quarn::detail;
    static Call call("QOBOstProductStructureDataImporter::ImportWithPolicy");
    return importFromStructure<QOBOstPSDataImportResult>(
        call, inputProductStructure, GetProgressCallBack(), [&](ResultData& result) {
            // Passing no reference selects the script's general entry for this call; entries tied
            // to a reference are skipped. Without a script the entry is null.
            const ostrel::model::ScriptCall* entry = result.script ? result.script->callFor(call.name, std::nullopt)
                                                                   : nullptr;
            result.logFile = appendToLogFile(policy, importLogLines(result.model->rootLog, entry));
        });
}
