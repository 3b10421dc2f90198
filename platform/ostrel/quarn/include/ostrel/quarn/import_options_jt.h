#pragma once
// The engine's import options of JT files.
#include "ostrel/quarn/import_option_setters.h"

namespace ostrel::quarn::detail {
// The setters both JT classes have.
using JTImportOptionSetters = ImportOptionSetters<ImportEdgesModeSetter, ImportVisuLODSetter, UserPropertiesModeSetter>;
}  // namespace ostrel::quarn::detail

// Stand in for the engine's JT import options of its Direct reader and of its kernel reader:
// the same setters, kept apart in the policy by their class names. The setters keep their values,
// listed in call order for the journal; what the stand-in does with them is in the engine's README.
class QOBOstImportOptionsJTDirect : public ostrel::quarn::detail::JTImportOptionSetters {
public:
    static constexpr const char* kClassName = "QOBOstImportOptionsJTDirect";
};
class QOBOstImportOptionsJT : public ostrel::quarn::detail::JTImportOptionSetters {
public:
    static constexpr const char* kClassName = "QOBOstImportOptionsJT";
};
