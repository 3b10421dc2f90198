#pragma once
// Object names unique to one test process, so that tests running side by side never meet.
#include <unistd.h>

#include <atomic>
#include <string>

namespace core_test {

inline std::wstring uniqueName(const std::wstring& label) {
    static std::atomic<int> counter{0};
    return L"zqkcore-" + label + L"-" + std::to_wstring(::getpid()) + L"-" + std::to_wstring(counter++);
}

}  // namespace core_test
