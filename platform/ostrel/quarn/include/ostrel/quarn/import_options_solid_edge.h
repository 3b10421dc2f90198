#pragma once
// The engine's import options of Solid Edge files.
#include "ostrel/quarn/import_option_setters.h"

namespace ostrel::quarn::detail {
// The setters both Solid Edge classes have.
using SolidEdgeImportOptionSetters =
    ImportOptionSetters<TranslateHiddenEntitiesModeSetter, TranslateFreeCurvesModeSetter,
                        AssemblyPathSearchStrategySetter, PersistentNameProcessingModeSetter>;
}  // namespace ostrel::quarn::detail

// Stand in for the engine's Solid Edge import options of its Direct reader and of its kernel reader:
// the same setters, kept apart in the policy by their class names. The setters keep their values,
// listed in call order for the journal; what the stand-in does with them is in the engine's README.
class QOBOstImportOptionsSolidEdgeDirect : public ostrel::quarn::detail::SolidEdgeImportOptionSetters {
public:
    static constexpr const char* kClassName = "QOBOstImportOptionsSolidEdgeDirect";
};
class QOBOstImportOptionsSolidEdge : public ostrel::quarn::detail::SolidEdgeImportOptionSetters {
public:
    static constexpr const char* kClassName = "QOBOstImportOptionsSolidEdge";
};
