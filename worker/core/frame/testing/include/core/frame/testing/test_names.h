#pragma once
// Names unique to one test process and one call: object names and task ids of tests that
// CTest runs side by side never meet. A random part beside the process id keeps a later
// process that gets the same id from meeting the named objects an earlier one left behind
// (a process killed before it removed them), which would refuse to be made again.
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <random>
#include <string>

namespace mp::testing {

inline std::wstring uniqueName(const std::wstring& label) {
    static std::atomic<int> counter{0};
    static const std::wstring nonce = [] {
        wchar_t hex[9];
        std::swprintf(hex, 9, L"%08x", static_cast<unsigned>(std::random_device{}()));
        return std::wstring(hex);
    }();
    return L"zqk-" + label + L"-" + std::to_wstring(::getpid()) + nonce + L"-" + std::to_wstring(counter++);
}

// A parameterised case's description as a test name: letters and digits kept, the rest '_'.
// Use as the name generator: [](const auto& info) { return caseName(info.param.what); }
inline std::string caseName(std::string what) {
    for (char& ch : what)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return what;
}

}  // namespace mp::testing
