#pragma once
#include "ostrel/quarn/import_result.h"
#include "ostrel/quarn/visu_data.h"

// What QOBOstVisualizationProductStructureImporter answers: the saved root-assembly
// visualization of the structure's file.
class QOBOstVisuPSImportResult : public QOBOstImportResult {
public:
    QOBOstVisuPSImportResult() = default;
    // Fills `data` with the saved root-assembly visualization and answers true; false, leaving
    // `data` alone, when the file holds none (and for an empty result).
    bool GetVisualizationData(QOBOstVisuData& data) const;
};
