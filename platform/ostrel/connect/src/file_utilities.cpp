#include "ostrel/connect/file_utilities.h"

#include "call_delays.h"
#include "ostrel/test_hooks.h"

#include <iterator>
#include <string>

#include <utf8.h>

std::FILE* OpenFile(const wchar_t* path, bool binary) {
    const bool fail = ostrel::detail::shouldFail("OpenFile");
    // Held after being counted, so a test sees the call begun while it is held.
    ostrel::detail::holdIfPlanned("OpenFile");
    if (fail || path == nullptr) return nullptr;
    // The wide path names the file whatever the locale: it is encoded as UTF-8.
    const std::wstring wide(path);
    std::string narrow;
    utf8::utf32to8(wide.begin(), wide.end(), std::back_inserter(narrow));
    return std::fopen(narrow.c_str(), binary ? "rb" : "r");
}

void CloseFile(std::FILE* file) {
    if (file != nullptr) std::fclose(file);
}
