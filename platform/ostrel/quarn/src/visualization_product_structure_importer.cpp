/*
 * Imports a saved visualization by way of importFromStructure, passing the input structure, the
 * progress callback and a Call that is built on first use and kept; the policy argument is not
 * read.
 */
#include "ostrel/quarn/visualization_product_structure_importer.h"

#include "structure_call.h"

QOBOstVisuPSImportResult QOBOstVisualizationProductStructureImporter::ImportSavedVisualization(
    const QOBOstPolicy&, const QOBOstInputProductStructure& inputProductStructure) {
    static ostrel::quarn::detail::Call call("QOBOstVisualizationProductStructureImporter::ImportSavedVisualization");
    return ostrel::quarn::detail::importFromStructure<QOBOstVisuPSImportResult>(call, inputProductStructure,
                                                                                 GetProgressCallBack());
}
