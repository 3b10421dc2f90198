#pragma once
// The engine's import options of NX files.
#include "ostrel/quarn/import_option_setters.h"

namespace ostrel::quarn::detail {
// The setters both NX classes have.
using NXImportOptionSetters = ImportOptionSetters<
    TranslateHiddenEntitiesModeSetter, TranslateSuppressedEntitiesModeSetter, TranslateFreeCurvesModeSetter,
    TranslateFreePointsModeSetter, VisuPMIProcessingModeSetter, AssemblyPathSearchStrategySetter,
    ImportConfigurationSetter, PersistentNameProcessingModeSetter>;
}  // namespace ostrel::quarn::detail

// Stand in for the engine's NX import options of its Direct reader and of its kernel reader:
// the same setters, kept apart in the policy by their class names. The setters keep their values,
// listed in call order for the journal; what the stand-in does with them is in the engine's README.
class QOBOstImportOptionsNXDirect : public ostrel::quarn::detail::NXImportOptionSetters {
public:
    static constexpr const char* kClassName = "QOBOstImportOptionsNXDirect";
};
class QOBOstImportOptionsNX : public ostrel::quarn::detail::NXImportOptionSetters {
public:
    static constexpr const char* kClassName = "QOBOstImportOptionsNX";
};
