#pragma once
// The script that steers the writer's calls: a test's, else the file that
// OSTREL_STANDIN_EXPORT_SCRIPT names, else none.
#include "legacy_script.h"

#include <memory>
#include <string>

namespace ostrel::connect::detail {

inline constexpr const char* kExportScriptSetting = "OSTREL_STANDIN_EXPORT_SCRIPT";

struct ExportScript {
    ScriptedConversion conversion;  // kind Export; no script when none is set
    std::string error;              // the named file could not be read: why
};

ExportScript exportScript();

}  // namespace ostrel::connect::detail
