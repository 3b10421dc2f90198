#pragma once
// One of the engine's importers; like every importer it runs its call on the calling thread
// as the document's script says (progress fractions through the callback, delays, log lines,
// failures), raises QOBOstTeskError when the call fails or the callback asks to stop, and
// leaves nothing behind when it fails.
#include "ostrel/quarn/document.h"
#include "ostrel/quarn/part_import_result.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/progress_callback.h"

class ENTITY_LIST;

// Restores one part's bodies into fresh kernel entities appended to the caller's list; they
// live until QOBOstTeskSystem::ReleasePartEntities deletes them (call names
// "QOBOstTeskPartImporter::ImportWithPolicy" and "QOBOstTeskPartImporter::Import"). Needs the
// kernel's modeller on the calling thread.
class QOBOstTeskPartImporter : public QOBOstImporter {
public:
    QOBOstPartImportResult ImportWithPolicy(const QOBOstPolicy& policy, const QOBOstDocument& document,
                                            ENTITY_LIST& entities);
    QOBOstPartImportResult Import(const QOBOstDocument& document, ENTITY_LIST& entities);
};
