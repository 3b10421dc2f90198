#pragma once
// One of the engine's importers; like every importer it runs its call on the calling thread
// as the document's script says (progress fractions through the callback, delays, log lines,
// failures), raises QOBOstTeskError when the call fails or the callback asks to stop, and
// leaves nothing behind when it fails.
#include "ostrel/quarn/document.h"
#include "ostrel/quarn/input_product_structure.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/progress_callback.h"
#include "ostrel/quarn/ps_import_result.h"

// Reads the document's assembly structure into the given structure (call name
// "QOBOstProductStructureImporter::ImportWithPolicy"). References kept in files of their own
// that are not in the assembly's folder go to the result's missing files, beside those the
// file itself reports missing.
class QOBOstProductStructureImporter : public QOBOstImporter {
public:
    QOBOstPSImportResult ImportWithPolicy(const QOBOstPolicy& policy, const QOBOstDocument& document,
                                          QOBOstInputProductStructure& inputProductStructure);
};
