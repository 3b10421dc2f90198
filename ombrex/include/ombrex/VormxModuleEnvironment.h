#pragma once
// The module's environment, read once when the module loads and never written afterwards.
#include "ombrex/OmbrexExport.h"

namespace Vormx {

struct ModuleEnvironment {
  const char* useStdExceptions;  // "VORMX_USE_STD_EXCEPTIONS": defined → the error mode
  const char* logsDisabled;      // "VORMX_LOGS_DISABLED": read, nothing uses it
  bool testFoldersDefined;       // all three framework test-folder variables defined; unused
};

// Names of the three framework test-folder variables, in the order they are read.
inline constexpr const char* kTestFolderVariables[3] = {"VLK_TESTS_ROOT_FOLDER", "VLK_TESTS_INPUT_FOLDER",
                                                        "VLK_TESTS_OUTPUT_FOLDER"};

OMBREX_API const ModuleEnvironment& GetModuleEnvironment() noexcept;

}  // namespace Vormx
