#pragma once
// One of the engine's importers; like every importer it runs its call on the calling thread
// as the document's script says (progress fractions through the callback, delays, log lines,
// failures), raises QOBOstTeskError when the call fails or the callback asks to stop, and
// leaves nothing behind when it fails.
#include "ostrel/quarn/input_product_structure.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/progress_callback.h"
#include "ostrel/quarn/ps_data_import_result.h"

// Reads the root assembly's own data of a read structure's file (call name
// "QOBOstProductStructureDataImporter::ImportWithPolicy").
class QOBOstProductStructureDataImporter : public QOBOstImporter {
public:
    QOBOstPSDataImportResult ImportWithPolicy(const QOBOstPolicy& policy,
                                              const QOBOstInputProductStructure& inputProductStructure);
};
