// The final write: a single part through the engine's part exporter, everything else
// through its product-structure exporter.
#include <stdexcept>

#include "core/frame/encoding.h"
#include "export/quarn/exporter.h"
#include "ostrel/quarn/part_exporter.h"
#include "ostrel/quarn/product_structure_exporter.h"

namespace zqk::ostrel::quarn {

void IExporter::exportToFile(const ExportOptions& options) {
    const QOBOstWString path(options.path());
    QOBOstResult result;
    const PartSlot* part = structure->isPart() && !structure->blocks().empty() && structure->blocks().front()
                               ? findPart(structure->blocks().front()->id())
                               : nullptr;
    if (part && part->part) {
        QOBOstPartExporter exporter;
        result = exporter.ExportWithPolicy(policy, *part->part, path);
    } else {
        QOBOstProductStructureExporter exporter;
        result = exporter.ExportWithPolicy(policy, outputStructure, path);
    }
    // A write that failed without raising is no success.
    if (!result.IsSuccess()) throw std::runtime_error(mp::wideToAnsi(result.GetMessage().ToWChar()));
}

}  // namespace zqk::ostrel::quarn
