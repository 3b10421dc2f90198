#pragma once
#include "ostrel/quarn/import_result.h"

// What QOBOstVisualizationProductStructureImporter answers: the saved root-assembly
// visualization of the structure's file.
class QOBOstVisuPSImportResult : public QOBOstImportResult {
public:
    QOBOstVisuPSImportResult() = default;
};
