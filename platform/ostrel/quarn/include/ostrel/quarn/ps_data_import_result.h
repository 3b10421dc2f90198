#pragma once
#include "ostrel/quarn/import_result.h"

// What QOBOstProductStructureDataImporter answers: the root assembly's own data (PMI).
class QOBOstPSDataImportResult : public QOBOstImportResult {
public:
    QOBOstPSDataImportResult() = default;
};
