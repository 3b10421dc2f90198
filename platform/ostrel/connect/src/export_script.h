#pragma once
// The writers' script (common/src/export_script.h) as the older API's calls follow it.
#include "legacy_script.h"

#include <string>

namespace ostrel::connect::detail {

struct ExportScript {
    ScriptedConversion conversion;  // kind Export; no script when none is set
    std::string error;              // the named file could not be read: why
};

ExportScript exportScript();

}  // namespace ostrel::connect::detail
