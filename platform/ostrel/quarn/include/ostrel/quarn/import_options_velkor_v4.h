#pragma once
// The engine's import options of VELKOR V4 files.
#include "ostrel/quarn/import_option_setters.h"

// Stands in for the engine's VELKOR V4 import options: the setters keep their values, listed in
// call order for the journal; what the stand-in does with them is in the engine's README.
class QOBOstImportOptionsVelkorV4
    : public ostrel::quarn::detail::ImportOptionSetters<ostrel::quarn::detail::ImportLayerFilterSetter,
                                                        ostrel::quarn::detail::TranslateHiddenEntitiesModeSetter> {
public:
    static constexpr const char* kClassName = "QOBOstImportOptionsVelkorV4";
};
