#pragma once
// The engine's import options of Inventor files.
#include "ostrel/quarn/import_option_setters.h"

// Stands in for the engine's Inventor import options: the setters keep their values, listed in
// call order for the journal; what the stand-in does with them is in the engine's README.
class QOBOstImportOptionsInventor
    : public ostrel::quarn::detail::ImportOptionSetters<ostrel::quarn::detail::TranslateHiddenEntitiesModeSetter,
                                                        ostrel::quarn::detail::TranslateSuppressedEntitiesModeSetter,
                                                        ostrel::quarn::detail::ActiveStateProcessingModeSetter,
                                                        ostrel::quarn::detail::AssemblyPathSearchStrategySetter,
                                                        ostrel::quarn::detail::PersistentNameProcessingModeSetter> {
public:
    static constexpr const char* kClassName = "QOBOstImportOptionsInventor";
};
