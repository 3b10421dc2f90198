/*
 * Exports a part or a product structure under a policy. Both methods leave the call and path to
 * the shared exportWithPolicy and give it a callback that describes their own kind of output for
 * the target path it is handed.
 */
#include "ostrel/quarn/part_exporter.h"
#include "ostrel/quarn/product_structure_exporter.h"

#include "output_writer.h"

using namespace ostrel::quarn::detail;

QOBOstResult QOBOstPartExporter::ExportWithPolicy(const QOBOstPolicy& policy, const QOBOstOutputPart& part,
                                                  const QOBOstWString& path) const {
    static Call call("QOBOstPartExporter::ExportWithPolicy");
    // The callback holds part and policy by reference, so it must not be kept beyond this call.
    return exportWithPolicy(call, path, [&](const std::filesystem::path& target) {
        return describeOutputPart(*OutputAccess::data(part), policy, target, call.name);
    });
}

QOBOstResult QOBOstProductStructureExporter::ExportWithPolicy(const QOBOstPolicy& policy,
                                                              const QOBOstOutputProductStructure& structure,
                                                              const QOBOstWString& path) const {
    static Call call("QOBOstProductStructureExporter::ExportWithPolicy");
    return exportWithPolicy(call, path, [&](const std::filesystem::path& target) {
        return describeOutputStructure(*OutputAccess::data(structure), policy, target, call.name);
    });
}
