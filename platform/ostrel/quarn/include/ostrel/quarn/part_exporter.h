#pragma once
// The engine's writer of a lone part.
#include "ostrel/quarn/output_part.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/result.h"
#include "ostrel/quarn/wstring.h"

// Stands in for the engine's part exporter. ExportWithPolicy writes the model file of the
// path's format holding the part alone (one reference and one root instance, named after the
// file's stem) with the policy's values, whole or not at all; it fails as the engine's
// README describes (call "QOBOstPartExporter::ExportWithPolicy"). Runs on the calling thread,
// which needs the kernel's modeller to save the part's bodies.
class QOBOstPartExporter {
public:
    QOBOstResult ExportWithPolicy(const QOBOstPolicy& policy, const QOBOstOutputPart& part,
                                  const QOBOstWString& path) const;
};
