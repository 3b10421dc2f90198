#pragma once
// The engine's import options of XQRM files.
#include "ostrel/quarn/import_option_setters.h"

// Stands in for the engine's XQRM import options: the setters keep their values, listed in
// call order for the journal; what the stand-in does with them is in the engine's README.
class QOBOstImportOptionsXQRM
    : public ostrel::quarn::detail::ImportOptionSetters<ostrel::quarn::detail::VisuPMIProcessingModeSetter> {
public:
    static constexpr const char* kClassName = "QOBOstImportOptionsXQRM";
};
