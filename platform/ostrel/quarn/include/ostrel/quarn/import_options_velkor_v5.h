#pragma once
// The engine's import options of VELKOR V5 files.
#include "ostrel/quarn/import_option_setters.h"

// Stands in for the engine's VELKOR V5 import options: the setters keep their values, listed in
// call order for the journal; what the stand-in does with them is in the engine's README.
class QOBOstImportOptionsVelkorV5
    : public ostrel::quarn::detail::ImportOptionSetters<
          ostrel::quarn::detail::FileVersionSupportModeSetter, ostrel::quarn::detail::ProcessInWorkObjectSetter,
          ostrel::quarn::detail::AssemblyUnfoldedViewModeSetter, ostrel::quarn::detail::VisuPMIProcessingModeSetter,
          ostrel::quarn::detail::ProcessMfgDataModeSetter, ostrel::quarn::detail::TranslateHiddenEntitiesModeSetter,
          ostrel::quarn::detail::TranslateSuppressedEntitiesModeSetter, ostrel::quarn::detail::NameProcessingModeSetter,
          ostrel::quarn::detail::AssemblyPathSearchStrategySetter, ostrel::quarn::detail::EdgeAttributesModeSetter,
          ostrel::quarn::detail::PersistentNameProcessingModeSetter> {
public:
    static constexpr const char* kClassName = "QOBOstImportOptionsVelkorV5";
};
