#pragma once
// The stream an EXPORT sends for kept objects (an envelope file, or what an import received):
// each object with a fresh geometry buffer where it needs one, the import's stage ends left
// out, and one closing stage end.
#include <vector>

#include "parent/envelope_file.h"
#include "parent/export_run.h"

namespace parent {

// Raises std::runtime_error when a geometry buffer cannot be made; the buffers made so far go
// with their records.
ExportStream exportStreamOf(const std::vector<KeptObject>& objects);

}  // namespace parent
