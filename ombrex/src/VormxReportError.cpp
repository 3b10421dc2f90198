/*
 * Reports errors either by throwing a standard exception or by writing to the system log,
 * depending on whether the environment variable read at load is defined. Callers must cope with
 * both.
 */
#include "ombrex/VormxReportError.h"

#include <stdexcept>

#include "kx0group/VLKSysLog.h"
#include "ombrex/VormxModuleEnvironment.h"

namespace Vormx {

bool UsesStdExceptions() noexcept { return GetModuleEnvironment().useStdExceptions != nullptr; }

void ReportError(const char* message) {
  // Building an exception from a null char pointer is undefined, so null becomes empty text.
  if (UsesStdExceptions()) throw std::runtime_error(message ? message : "");
  VLKSysLogAbend(message);
}

void ReportError(const std::string& message) { ReportError(message.c_str()); }

void ReportOverflowError(const char* message) {
  if (UsesStdExceptions()) throw std::overflow_error(message ? message : "");
  VLKSysLogAbend(message);
}

void ReportOverflowError(const std::string& message) { ReportOverflowError(message.c_str()); }

// Goes to the log in both modes, because an exception leaving a noexcept function would end the
// process.
void ReportErrorNoThrow(const std::string& message) noexcept { VLKSysLogAbend(message.c_str()); }

}  // namespace Vormx
