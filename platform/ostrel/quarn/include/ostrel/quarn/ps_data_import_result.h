#pragma once
#include "ostrel/quarn/import_result.h"
#include "ostrel/quarn/pmi_data.h"
#include "ostrel/quarn/wstring.h"

// What QOBOstProductStructureDataImporter answers: the root assembly's own data (PMI).
class QOBOstPSDataImportResult : public QOBOstImportResult {
public:
    QOBOstPSDataImportResult() = default;
    // The root assembly's PMI; without any (or for an empty result) it has no annotation sets.
    QOBOstPMIData GetPMIData() const;
    // The engine's log file the import wrote its lines to; empty when logging was off.
    QOBOstWString GetLogFilePath() const;
};
