#pragma once
#include "ostrel/quarn/import_result.h"
#include "ostrel/quarn/mfg_data.h"
#include "ostrel/quarn/misc_data.h"
#include "ostrel/quarn/pmi_data.h"
#include "ostrel/quarn/wstring.h"

#include <cstdint>

// What QOBOstTeskPartImporter answers: one part's mechanical data beside the kernel entities
// it restored into the caller's list. Entity references it hands out resolve to those
// entities only, and to none once they are released.
class QOBOstPartImportResult : public QOBOstImportResult {
public:
    QOBOstPartImportResult() = default;
    // The id of the reference (in its document) whose part was read; 0 when empty.
    std::uint32_t GetPartReferenceId() const;
    // The part's misc data; without any (or for an empty result) HasData is false.
    QOBOstMiscData GetMiscData() const;
    // The part's PMI; without any (or for an empty result) it has no annotation sets.
    QOBOstPMIData GetPMIData() const;
    // The part's manufacturing features; without any (or for an empty result) HasData is false.
    QOBOstMfgData GetManufacturingData() const;
    // The engine's log file the import wrote its lines to; empty when logging was off.
    QOBOstWString GetLogFilePath() const;
};
