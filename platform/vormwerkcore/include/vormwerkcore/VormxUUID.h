#pragma once
// Stand-in for the framework's UUID generator: random (version 4) UUIDs in their usual text
// form, 36 lower-case characters.
#include <string>

namespace Vormx {

std::string GenerateUUID();

}  // namespace Vormx
