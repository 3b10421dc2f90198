#pragma once
// The engine's import options of IGES files.
#include "ostrel/quarn/import_option_setters.h"

// Stands in for the engine's IGES import options: the setters keep their values, listed in
// call order for the journal; what the stand-in does with them is in the engine's README.
class QOBOstImportOptionsIges
    : public ostrel::quarn::detail::ImportOptionSetters<
          ostrel::quarn::detail::ImportEntitiesSetter, ostrel::quarn::detail::TranslateHiddenEntitiesModeSetter,
          ostrel::quarn::detail::CopiousDataModeSetter, ostrel::quarn::detail::TrimCurvePreferenceModeSetter> {
public:
    static constexpr const char* kClassName = "QOBOstImportOptionsIges";
};
