#pragma once
// The value types the converter's named options take.
#include "ostrel/connect/options.h"

#include <optional>
#include <string>

namespace ostrel::connect::detail {

// Why the options are refused: the first entry whose value is not of a type its name takes
// ("BackgroundColor" also needs six hexadecimal digits). None when every entry is fine;
// names the converter does not read take any value.
std::optional<std::string> refusedOption(const QOBIOptions& options);

}  // namespace ostrel::connect::detail
