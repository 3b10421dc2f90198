#include "ostrel/quarn/product_structure_data_importer.h"

#include "structure_call.h"

QOBOstPSDataImportResult QOBOstProductStructureDataImporter::ImportWithPolicy(
    const QOBOstPolicy&, const QOBOstInputProductStructure& inputProductStructure) {
    static ostrel::quarn::detail::Call call("QOBOstProductStructureDataImporter::ImportWithPolicy");
    return ostrel::quarn::detail::importFromStructure<QOBOstPSDataImportResult>(call, inputProductStructure,
                                                                                 GetProgressCallBack());
}
