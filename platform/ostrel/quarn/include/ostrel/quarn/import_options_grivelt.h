#pragma once
// The engine's import options of Grivelt files.
#include "ostrel/quarn/import_option_setters.h"

namespace ostrel::quarn::detail {
// The setters both Grivelt classes have.
using GriveltImportOptionSetters = ImportOptionSetters<
    FileVersionSupportModeSetter, TranslateHiddenEntitiesModeSetter, TranslateSuppressedEntitiesModeSetter,
    ImportProductStructureModeSetter, VisuPMIProcessingModeSetter, AssemblyPathSearchStrategySetter,
    ImportConfigurationSetter, PersistentNameProcessingModeSetter>;
}  // namespace ostrel::quarn::detail

// Stand in for the engine's Grivelt import options of its Direct reader and of its kernel reader:
// the same setters, kept apart in the policy by their class names. The setters keep their values,
// listed in call order for the journal; what the stand-in does with them is in the engine's README.
class QOBOstImportOptionsGriveltDirect : public ostrel::quarn::detail::GriveltImportOptionSetters {
public:
    static constexpr const char* kClassName = "QOBOstImportOptionsGriveltDirect";
};
class QOBOstImportOptionsGrivelt : public ostrel::quarn::detail::GriveltImportOptionSetters {
public:
    static constexpr const char* kClassName = "QOBOstImportOptionsGrivelt";
};
