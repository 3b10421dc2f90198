// Fuzz target of the engine's reading of a file: arbitrary bytes, as an input file, either
// fail with the engine's own error or give a structure whose every getter answers and whose
// parts import and release, leaving nothing alive; read once with the engine's defaults and
// once more with format options that leave out hidden and suppressed instances, choose the
// file's first configuration and search a folder first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_input.h"
#include "mechanical_walk.h"
#include "misc_walk.h"
#include "ostrel/quarn/all.h"
#include "tesk/entity.h"

namespace {

// Each answer is dropped: the walk only proves that the getter returns. Both the root instances
// and the instances below each reference come through here, so a getter added here is exercised at
// both levels.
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
    const QOBOstPSInstanceMiscData misc = instance.GetMiscData();
    misc.GetConfigurationName();
    ostrel_fuzz::walkGroups(misc);
}

// Every per-format class the stand-in acts on, written with the same choices.
template <class... Options>
void writeLeavingOut(QOBOstPolicy& policy, const QOBOstWString& configuration, const QOBOstWString& folder) {
    // The lambda is generic so that each requires test below depends on the options type; a setter
    // the class lacks then drops out at compile time instead of breaking the build. The options
    // arrive by value, so each class starts from its own defaults.
    const auto write = [&](auto options) {
        // This setter has no requires guard, so a class added to the list in leavingOutPolicy must
        // have it to compile.
        options.SetTranslateHiddenEntitiesMode(static_cast<QOBOstTranslateHiddenEntitiesModeType>(2));
        if constexpr (requires { options.SetTranslateSuppressedEntitiesMode({}); }) {
            options.SetTranslateSuppressedEntitiesMode(static_cast<QOBOstTranslateSuppressedEntitiesModeType>(2));
        }
        if constexpr (requires { options.SetImportConfiguration(configuration); }) {
            options.SetImportConfiguration(configuration);
        }
        if constexpr (requires { options.SetAssemblyPathSearchStrategy(folder, {}); }) {
            options.SetAssemblyPathSearchStrategy(folder, static_cast<QOBOstAssemblyPathPrefType>(1));
        }
        // SetOptions is called once per class, after the setters, so the policy receives options
        // that are already filled in.
        policy.SetOptions(options);
    };
    (write(Options{}), ...);
}

QOBOstPolicy leavingOutPolicy(const QOBOstDocument& document) {
    // The temporary shared pointer ends with this statement; the reference stays valid because the
    // document keeps the model it loaded.
    const auto& configurations = document.LoadedModel()->structure.configurations;
    // A file without configurations gives an empty name, which is still passed to
    // SetImportConfiguration, so that input runs too.
    const std::string name = configurations.empty() ? std::string() : configurations.front().name;
    QOBOstPolicy policy;
    // The fold in writeLeavingOut visits these classes in the order listed. The folder is only
    // named here, not created.
    writeLeavingOut<QOBOstImportOptionsVelkorV4, QOBOstImportOptionsVelkorV5, QOBOstImportOptionsCreo,
                    QOBOstImportOptionsNX, QOBOstImportOptionsSolidEdge, QOBOstImportOptionsInventor,
                    QOBOstImportOptionsIges, QOBOstImportOptionsParasolid, QOBOstImportOptionsGrivelt>(
        policy, std::wstring(name.begin(), name.end()),
        (std::filesystem::temp_directory_path() / "ostrel_quarn_fuzz_parts").wstring());
    return policy;
}

// Serves as the entity callback of walkPmi and walkMfg, so a handed-out entity is asked for its
// type and not followed further.
void typeOnly(const QOBOstEntity& entity) { entity.GetEntityType(); }

void importEverything(const QOBOstDocument& document, const QOBOstPolicy& policy) {
    QOBOstInputProductStructure structure;
    // This import stands outside readOut, so an error here leaves the function and no part is
    // tried.
    const QOBOstPSImportResult result = QOBOstProductStructureImporter().ImportWithPolicy(policy, document, structure);
    for (QOBOstWStringIterator missing = result.GetMissingFileIterator(); missing.Next();) missing.Current();
    std::int32_t orientation;
    structure.GetProductName();
    structure.GetUnits();
    structure.GetWorldOrientation(orientation);
    ostrel_fuzz::walkGroups(structure.GetMiscData());
    for (std::size_t i = 0; i < structure.GetRootInstancesCount(); ++i) walkInstance(structure.GetRootInstance(i));
    QOBOstTeskPartImporter partImporter;
    // The tree is covered without recursion: each reference walks only its direct instances, and
    // deeper levels are reached when their own reference has its turn in this loop.
    for (std::size_t u = 0; u < structure.GetUniqueReferencesCount(); ++u) {
        const QOBOstInputPSReference reference = structure.GetUniqueReference(u);
        reference.GetReferenceName();
        reference.GetStorageName();
        reference.GetWorldOrientation(orientation);
        ostrel_fuzz::walkGroups(reference.GetMiscData());
        for (std::size_t i = 0; i < reference.GetInstancesCount(); ++i) walkInstance(reference.GetInstance(i));
        // A new list for each reference lets the check in the catch block see only what this one
        // import left behind.
        ENTITY_LIST entities;
        // Declared outside the try block because the read-outs below also run after a failed
        // import, then on a default-constructed result.
        QOBOstPartImportResult part;
        try {
            part = partImporter.ImportWithPolicy(policy, reference.GetDocument(), entities);
        } catch (const QOBOstTeskError&) {
            // Only QOBOstTeskError counts as an expected failure, and even then the list must be
            // empty; one leftover entity ends the run as a finding.
            if (entities.count() != 0) std::abort();  // a failed import leaves nothing
        }
        // Each read-out may fail as the file's script plans; the others still answer.
        ostrel_fuzz::readOut([&] { ostrel_fuzz::walkPartMisc(part.GetMiscData()); });
        ostrel_fuzz::readOut([&] { ostrel_fuzz::walkPmi(part.GetPMIData(), typeOnly); });
        ostrel_fuzz::readOut([&] { ostrel_fuzz::walkMfg(part.GetManufacturingData(), typeOnly); });
        ostrel_fuzz::readOut([&] { part.GetLogFilePath(); });
        // Reached after a failed import as well, with an empty list. It comes after the read-outs
        // so that they see the part's entities still alive.
        QOBOstTeskSystem::ReleasePartEntities(entities);
    }
    QOBOstPSDataImportResult root;
    // If this import fails, root keeps its default value and the two read-outs below still run on
    // it.
    ostrel_fuzz::readOut([&] { root = QOBOstProductStructureDataImporter().ImportWithPolicy(policy, structure); });
    ostrel_fuzz::readOut([&] { ostrel_fuzz::walkPmi(root.GetPMIData(), typeOnly); });
    ostrel_fuzz::readOut([&] { root.GetLogFilePath(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ostrel_fuzz::runInput(data, size, "ostrel_quarn_fuzz_", [](const ostrel_fuzz::InputFile& file) {
        // Both passes share one document, so the second works from the model the first one loaded.
        // An error that leaves the first pass also skips the second.
        const QOBOstDocument document(file.widePath());
        importEverything(document, QOBOstPolicy());
        importEverything(document, leavingOutPolicy(document));
    });
    return 0;
}
