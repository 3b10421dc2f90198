#pragma once
// Where the engine writes its log under a policy, for the results that tell it.
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/wstring.h"

#include <string>
#include <vector>

namespace ostrel::model {
struct ScriptCall;
}  // namespace ostrel::model

namespace ostrel::quarn::detail {

// The logging settings' output directory joined with the log file name ("ostrel.log" when
// none is set); empty when the policy names no output directory.
QOBOstWString logFilePath(const QOBOstPolicy& policy);

// What one import call logs: the file's own lines for what it imported, then the script's
// log lines and warnings ("Warning: " first) of the call's entry, if any.
std::vector<std::string> importLogLines(const std::vector<std::string>& fileLines, const model::ScriptCall* entry);

// Appends the lines (one a line, UTF-8) to the policy's log file and answers its path; empty
// when logging is off, or when the file cannot be written (the answer never names a file
// without the lines).
QOBOstWString appendToLogFile(const QOBOstPolicy& policy, const std::vector<std::string>& lines);

}  // namespace ostrel::quarn::detail
