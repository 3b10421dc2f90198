#pragma once
// Where the engine writes its log under a policy, for the results that tell it.
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/wstring.h"

namespace ostrel::quarn::detail {

// The logging settings' output directory joined with the log file name ("ostrel.log" when
// none is set); empty when the policy names no output directory.
QOBOstWString logFilePath(const QOBOstPolicy& policy);

}  // namespace ostrel::quarn::detail
