#pragma once
// `zqk-parent export`: sends the objects of an envelope file, or what the import before it
// received, to one EXPORT, and shows how far the sending got, what the worker sent back and
// the result.
#include <vector>

#include "command_line.h"
#include "parent/envelope_file.h"
#include "parent/parent_session.h"

namespace cli {

// True when the worker answered with code 1 or 2. Nothing is sent when the envelope file
// cannot be read whole, or when there is nothing from an import (`received` null). Raises
// std::runtime_error for an options file that cannot be read, and when the worker gave no
// result.
bool runExportStep(parent::ParentSession& session, const Step& step, const std::vector<parent::KeptObject>* received);

}  // namespace cli
