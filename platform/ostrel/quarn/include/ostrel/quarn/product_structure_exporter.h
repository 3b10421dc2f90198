#pragma once
// The engine's writer of a product structure.
#include "ostrel/quarn/output_product_structure.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/result.h"
#include "ostrel/quarn/wstring.h"

// Stands in for the engine's product-structure exporter. ExportWithPolicy writes the model
// file of the path's format holding the structure (its references by id, their instances and
// parts) with the policy's values, whole or not at all; it refuses a structure in which an
// assembly contains itself, and fails as the engine's README describes (call
// "QOBOstProductStructureExporter::ExportWithPolicy"). Runs on the calling thread, which
// needs the kernel's modeller to save the parts' bodies.
class QOBOstProductStructureExporter {
public:
    QOBOstResult ExportWithPolicy(const QOBOstPolicy& policy, const QOBOstOutputProductStructure& structure,
                                  const QOBOstWString& path) const;
};
