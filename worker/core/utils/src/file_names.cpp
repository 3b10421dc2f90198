#include "core/utils/file_names.h"

#include <cstddef>
#include <cwctype>
// GCC 12 reports a false "may be used uninitialized" inside the standard regex compiler
// when building with sanitizers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop

namespace {

bool isSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

// Length of the root name: "C:" or "\\server" (two separators and a name).
std::size_t rootNameLength(const std::wstring& path) {
    if (path.size() >= 2 && path[1] == L':' && std::iswalpha(static_cast<wint_t>(path[0]))) {
        return 2;
    }
    if (path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]) && !isSeparator(path[2])) {
        std::size_t end = 2;
        while (end < path.size() && !isSeparator(path[end])) {
            ++end;
        }
        return end;
    }
    return 0;
}

}  // namespace

bool matchesFileNamePattern(const std::wstring& text, const std::wstring& pattern) {
    const std::wregex expression(pattern);
    return std::regex_match(text, expression);
}

std::wstring getParentDirectory(const std::wstring& path) {
    std::size_t relativeStart = rootNameLength(path);
    while (relativeStart < path.size() && isSeparator(path[relativeStart])) {
        ++relativeStart;
    }
    if (relativeStart == path.size()) {
        return path;  // only a root, or nothing
    }
    std::size_t end = path.size();
    while (end > relativeStart && !isSeparator(path[end - 1])) {
        --end;
    }
    while (end > relativeStart && isSeparator(path[end - 1])) {
        --end;
    }
    return path.substr(0, end);
}
