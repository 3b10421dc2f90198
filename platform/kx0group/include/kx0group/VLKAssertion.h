#pragma once
// Stand-in for the system's assertion reporter: a report names the source file and a code and
// returns to the caller. Reports are recorded in order for tests.
#include <string>
#include <vector>

extern "C" void __OmyAssertionFailed(const char* sourcePath, int code);

namespace VLKOmx::Internals {
// Reports a null pointer that code tested for; records the report and returns.
void NullPointerAssertion();
}  // namespace VLKOmx::Internals

struct VLKAssertionReport {
    std::string sourcePath;  // empty for a null-pointer assertion
    int code;                // -1 for a null-pointer assertion
};
std::vector<VLKAssertionReport> VLKAssertionReportsForTests();
std::vector<int> VLKAssertionCodesForTests();
void VLKAssertionResetForTests();
