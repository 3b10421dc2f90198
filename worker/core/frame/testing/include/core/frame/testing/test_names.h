#pragma once
// Names unique to one test process and one call: object names and task ids of tests that
// CTest runs side by side never meet.
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <string>

namespace mp::testing {

inline std::wstring uniqueName(const std::wstring& label) {
    static std::atomic<int> counter{0};
    return L"zqk-" + label + L"-" + std::to_wstring(::getpid()) + L"-" + std::to_wstring(counter++);
}

// A parameterised case's description as a test name: letters and digits kept, the rest '_'.
// Use as the name generator: [](const auto& info) { return caseName(info.param.what); }
inline std::string caseName(std::string what) {
    for (char& ch : what)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return what;
}

}  // namespace mp::testing
