#pragma once
// `zqk-parent import`: runs one IMPORT and shows its stream, its summary and its result; with
// --save it writes what it received to an envelope file.
#include <optional>
#include <vector>

#include "command_line.h"
#include "parent/envelope_file.h"
#include "parent/parent_session.h"

namespace cli {

// True when the worker answered with code 1 or 2 and the envelope file, if asked for, was
// written. `received` gets a copy of every object of a successful import when the step
// keeps them for a later export, nothing otherwise. Raises std::runtime_error for an options
// file that cannot be read, and when the worker gave no result.
bool runImportStep(parent::ParentSession& session, const Step& step,
                   std::optional<std::vector<parent::KeptObject>>& received);

}  // namespace cli
