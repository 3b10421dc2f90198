/*
 * Small helpers for the format importers: one tests how a path ends, the other adds the
 * representation entry.
 */
#include "format_option_rules.h"

#include "zqk_api/log_line.h"

#include <cwctype>

namespace zqk::ostrel::connect {

bool endsWithLowered(const std::wstring& path, const std::wstring& letters) {
    // The length test keeps the subtraction below from wrapping around.
    if (path.empty() || path.size() < letters.size()) return false;
    std::wstring lowered;
    lowered.reserve(path.size());
    for (const wchar_t c : path) lowered.push_back(static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c))));
    // Only the path was lowered, so callers pass the letters in lower case.
    return lowered.compare(lowered.size() - letters.size(), letters.size(), letters) == 0;
}

void addRepresentation(QOBIOptions& options, const std::string& representation) {
    options.Add(QOBIOptionName("Representation"), QOBIValue(representation.c_str()));
    LogLine(5) << "Representation = " << representation;
}

}  // namespace zqk::ostrel::connect
