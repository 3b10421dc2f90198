#pragma once
// The engine's import options of Creo files.
#include "ostrel/quarn/import_option_setters.h"

// Stands in for the engine's Creo import options: the setters keep their values, listed in
// call order for the journal; what the stand-in does with them is in the engine's README.
class QOBOstImportOptionsCreo
    : public ostrel::quarn::detail::ImportOptionSetters<
          ostrel::quarn::detail::FileVersionSupportModeSetter, ostrel::quarn::detail::TranslateHiddenEntitiesModeSetter,
          ostrel::quarn::detail::TranslateSuppressedEntitiesModeSetter,
          ostrel::quarn::detail::TranslateConstructionGeometriesModeSetter,
          ostrel::quarn::detail::VisuPMIProcessingModeSetter, ostrel::quarn::detail::AlternatePSSearchPathsSetter,
          ostrel::quarn::detail::ImportConfigurationSetter, ostrel::quarn::detail::PersistentNameProcessingModeSetter> {
public:
    static constexpr const char* kClassName = "QOBOstImportOptionsCreo";
};
