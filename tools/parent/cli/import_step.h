#pragma once
// `zqk-parent import`: runs one IMPORT and shows its stream, its summary and its result.
#include "command_line.h"
#include "parent/parent_session.h"
#include "zqk_api/result.h"

namespace cli {

// Raises std::runtime_error for an options file that cannot be read, and when the worker
// gave no result.
zqk::Result runImportStep(parent::ParentSession& session, const Step& step);

}  // namespace cli
