#pragma once
// Names unique to one test process and one call: object names and task ids of tests that
// CTest runs side by side never meet.
#include <unistd.h>

#include <atomic>
#include <string>

namespace mp::testing {

inline std::wstring uniqueName(const std::wstring& label) {
    static std::atomic<int> counter{0};
    return L"zqk-" + label + L"-" + std::to_wstring(::getpid()) + L"-" + std::to_wstring(counter++);
}

}  // namespace mp::testing
