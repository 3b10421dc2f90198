// Fuzz target of the engine's reading of a file: arbitrary bytes, as an input file, either
// fail with the engine's own error or give a structure whose every getter answers and whose
// parts import and release, leaving nothing alive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "ostrel/quarn/all.h"
#include "tesk/entity.h"

namespace {

void walkInstance(const QOBOstInputPSInstance& instance) {
    QOBOstWString text;
    std::uint16_t r, g, b, a;
    double matrix[3][3];
    double translation[3];
    bool flag;
    instance.GetGUID(text);
    instance.GetPID(text);
    instance.GetPersistentName(text);
    instance.GetInstanceName();
    instance.GetInstancePositionMatrix(matrix, translation);
    instance.GetRGBColor(r, g, b);
    instance.GetAlphaColor(a);
    instance.GetHidden(flag);
    instance.GetSuppressed(flag);
    instance.GetReference().GetUniqueID();
}

void importEverything(const QOBOstDocument& document) {
    QOBOstInputProductStructure structure;
    const QOBOstPSImportResult result = QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), document,
                                                                                          structure);
    for (QOBOstWStringIterator missing = result.GetMissingFileIterator(); missing.Next();) missing.Current();
    std::int32_t orientation;
    structure.GetProductName();
    structure.GetUnits();
    structure.GetWorldOrientation(orientation);
    for (std::size_t i = 0; i < structure.GetRootInstancesCount(); ++i) walkInstance(structure.GetRootInstance(i));
    QOBOstTeskPartImporter partImporter;
    for (std::size_t u = 0; u < structure.GetUniqueReferencesCount(); ++u) {
        const QOBOstInputPSReference reference = structure.GetUniqueReference(u);
        reference.GetReferenceName();
        reference.GetStorageName();
        reference.GetWorldOrientation(orientation);
        for (std::size_t i = 0; i < reference.GetInstancesCount(); ++i) walkInstance(reference.GetInstance(i));
        ENTITY_LIST entities;
        try {
            partImporter.Import(reference.GetDocument(), entities);
        } catch (const QOBOstTeskError&) {
            if (entities.count() != 0) std::abort();  // a failed import leaves nothing
        }
        QOBOstTeskSystem::ReleasePartEntities(entities);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ostrel_fuzz::runInput(data, size, "ostrel_quarn_fuzz_", [](const ostrel_fuzz::InputFile& file) {
        importEverything(QOBOstDocument(file.widePath()));
    });
    return 0;
}
