#pragma once

#include <string>

// True when the whole text matches the pattern, an ECMAScript regular expression compiled
// on each call, case-sensitive (callers lower-case file names first). Raises
// std::regex_error for an invalid pattern.
bool matchesFileNamePattern(const std::wstring& text, const std::wstring& pattern);

// The path without its last element and the separators before it; a root (a drive, a
// "\\server" name, a leading separator) remains, and a bare file name gives the empty text.
// Both the slash and the backslash separate elements, whatever the host system.
std::wstring getParentDirectory(const std::wstring& path);
