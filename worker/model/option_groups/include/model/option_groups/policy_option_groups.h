#pragma once
// The command's four option groups (general, graphical, mechanical, modeller) onto the newer
// engine's policy, the same for imports and exports. Each applier logs that it starts; a group
// that is absent, or of another class, is logged and leaves the policy as it was. Each engine
// options object is read from the policy, changed where the group says, and written back, so
// a value the group does not set stays as the engine has it.
#include <functional>

#include "ostrel/quarn/modeler_options_tesk.h"
#include "ostrel/quarn/policy.h"
#include "zqk_api/format_options.h"

namespace zqk {

void applyGeneralGroup(QOBOstPolicy& policy, const ConverterOptions& options);
void applyGraphicalGroup(QOBOstPolicy& policy, const ConverterOptions& options);
void applyMechanicalGroup(QOBOstPolicy& policy, const ConverterOptions& options);
// `alsoSet` changes the modeller options further before they are written back (an export's
// conversion flags); it is not called when the group is absent.
void applyModelerGroup(QOBOstPolicy& policy, const ConverterOptions& options,
                       const std::function<void(QOBOstModelerOptionsTesk&)>& alsoSet = {});

}  // namespace zqk
