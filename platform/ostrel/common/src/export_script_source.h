#pragma once
// The script that steers the engine's writers, both APIs: a test's, else the file that
// OSTREL_STANDIN_EXPORT_SCRIPT names, else none.
#include <memory>
#include <string>

namespace ostrel::model {
struct Model;
}  // namespace ostrel::model

namespace ostrel::detail {

inline constexpr const char* kExportScriptSetting = "OSTREL_STANDIN_EXPORT_SCRIPT";

struct ExportScriptSource {
    // Holds the script; null when none is set.
    std::shared_ptr<const model::Model> holder;
    // Names this script's setting (a test's setting, or the file's path), so that each API
    // can count its failures' `nth` from there.
    std::string key;
    // The named file could not be read: why.
    std::string error;
};

ExportScriptSource currentExportScript();

}  // namespace ostrel::detail
