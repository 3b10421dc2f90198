#pragma once
// The kernel's state when the engine ends, for its journal's end line: what a worker left alive
// in the kernel, and on which threads entities were deleted.
#include "journal_line.h"

namespace ostrel::quarn::journal {

// Writes the member `kernel`; the writing thread counts as the deleting thread "here".
void writeKernelState(LineWriter& writer);

}  // namespace ostrel::quarn::journal
