#pragma once
// One of the engine's importers; like every importer it runs its call on the calling thread
// as the document's script says (progress fractions through the callback, delays, log lines,
// failures), raises QOBOstTeskError when the call fails or the callback asks to stop, and
// leaves nothing behind when it fails.
#include "ostrel/quarn/document.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/progress_callback.h"
#include "ostrel/quarn/visu_import_result.h"

// Reads one part's visualization (call names "QOBOstVisualizationImporter::ImportWithPolicy"
// and "QOBOstVisualizationImporter::Import").
class QOBOstVisualizationImporter : public QOBOstImporter {
public:
    QOBOstVisuImportResult ImportWithPolicy(const QOBOstPolicy& policy, const QOBOstDocument& document);
    QOBOstVisuImportResult Import(const QOBOstDocument& document);
};
