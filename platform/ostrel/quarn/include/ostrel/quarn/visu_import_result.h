#pragma once
#include "ostrel/quarn/import_result.h"
#include "ostrel/quarn/visu_data.h"

#include <cstdint>

// What QOBOstVisualizationImporter answers: one part's visualization.
class QOBOstVisuImportResult : public QOBOstImportResult {
public:
    QOBOstVisuImportResult() = default;
    // The id of the reference (in its document) whose part was read; 0 when empty.
    std::uint32_t GetPartReferenceId() const;
    // The part's visualization; empty for a part the file gives none and for an empty result.
    QOBOstVisuData GetVisualizationData() const;
};
