#pragma once
// What several older-API format importers share in building their text options.
#include "ostrel/connect/options.h"

#include <string>

namespace zqk::ostrel::connect {

// Whether the whole path, lower-cased with the global locale, ends with the letters; no dot
// is needed before them, and an empty path matches nothing.
bool endsWithLowered(const std::wstring& path, const std::wstring& letters);
// Adds "Representation" as text and logs it at level 5.
void addRepresentation(QOBIOptions& options, const std::string& representation);

}  // namespace zqk::ostrel::connect
