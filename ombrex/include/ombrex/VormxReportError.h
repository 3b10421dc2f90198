#pragma once
// The module's error report. Error mode off (the default): the message goes to the
// framework's error log (VLKSysLogAbend) and the caller goes on with its fallback. Error
// mode on ("VORMX_USE_STD_EXCEPTIONS" defined when the module loaded, with any value):
// the report throws std::runtime_error, or std::overflow_error for the hash table.
#include <string>

#include "ombrex/OmbrexExport.h"

namespace Vormx {

OMBREX_API void ReportError(const char* message);
OMBREX_API void ReportError(const std::string& message);
OMBREX_API void ReportOverflowError(const char* message);
OMBREX_API void ReportOverflowError(const std::string& message);

// For reports made where no exception may escape (destructors): logged in both modes.
OMBREX_API void ReportErrorNoThrow(const std::string& message) noexcept;

// The error mode, fixed when the module loaded.
OMBREX_API bool UsesStdExceptions() noexcept;

}  // namespace Vormx
