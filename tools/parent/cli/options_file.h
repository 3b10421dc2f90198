#pragma once
// The options of an import or export step: read from its options file when it names one
// (zqk_api's text form, UTF-8), with the step's file, made absolute, as their path.
#include "command_line.h"
#include "zqk_api/format_options.h"

namespace cli {

// Both raise std::runtime_error for an options file that cannot be read or holds no options.
zqk::ImportOptionsPtr importOptionsOf(const Step& step);
zqk::ExportOptionsPtr exportOptionsOf(const Step& step);

}  // namespace cli
