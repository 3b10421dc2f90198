#include "ombrex/VormxModuleEnvironment.h"

#include "kx0group/VLKEnv.h"

namespace Vormx {
namespace {

ModuleEnvironment ReadEnvironment() {
  ModuleEnvironment environment{};
  environment.useStdExceptions = VLKGetEnv("VORMX_USE_STD_EXCEPTIONS");
  environment.logsDisabled = VLKGetEnv("VORMX_LOGS_DISABLED");
  // The first two are both read; the third only when both of them are defined.
  const bool firstDefined = VLKGetEnv(kTestFolderVariables[0]) != nullptr;
  const bool secondDefined = VLKGetEnv(kTestFolderVariables[1]) != nullptr;
  environment.testFoldersDefined = firstDefined && secondDefined && VLKGetEnv(kTestFolderVariables[2]) != nullptr;
  return environment;
}

// Reads the environment while the module loads, before any exported operation runs.
const ModuleEnvironment& g_readAtLoad = GetModuleEnvironment();

}  // namespace

const ModuleEnvironment& GetModuleEnvironment() noexcept {
  static const ModuleEnvironment environment = ReadEnvironment();
  return environment;
}

}  // namespace Vormx
