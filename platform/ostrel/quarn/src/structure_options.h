#pragma once
// The file's structure as the format's import options leave it.
#include "format_import_settings.h"
#include "ostrel/model/model.h"

#include <memory>

namespace ostrel::quarn::detail {

// The chosen configuration hides and suppresses the instances at the end of its paths (a
// reference's instances are shared by all its uses, so the mark holds wherever it is placed);
// then hidden and suppressed instances are left out where the modes say so. Null when the
// options change nothing, so the file's own structure serves.
std::shared_ptr<const model::Structure> adjustedStructure(const model::Structure& structure,
                                                          const FormatImportSettings& settings);

// Whether the options leave out the file's first root instance, the one that names the part a
// document of the whole file imports.
bool leavesOutFirstRoot(const model::Structure& structure, const FormatImportSettings& settings);

}  // namespace ostrel::quarn::detail
