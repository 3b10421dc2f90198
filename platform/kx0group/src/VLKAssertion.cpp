/*
 * Collects assertion failures in one mutex-guarded list instead of stopping the program. Both
 * reporting functions append and return, so the caller runs on after a failed assertion.
 */
#include "kx0group/VLKAssertion.h"

#include <mutex>

namespace {

struct AssertionState {
    std::mutex mutex;
    std::vector<VLKAssertionReport> reports;
};

AssertionState& state() {
    // Allocated once and never deleted, so an assertion raised from a static destructor still
    // finds a live list.
    static AssertionState* s = new AssertionState;
    return *s;
}

void add(VLKAssertionReport report) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.reports.push_back(std::move(report));
}

}  // namespace

extern "C" void __OmyAssertionFailed(const char* sourcePath, int code) { add({sourcePath ? sourcePath : "", code}); }

void VLKOmx::Internals::NullPointerAssertion() { add({"", -1}); }

std::vector<VLKAssertionReport> VLKAssertionReportsForTests() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.reports;
}

std::vector<int> VLKAssertionCodesForTests() {
    std::vector<int> codes;
    // Loops over a copy, so the lock is not held here.
    for (const auto& r : VLKAssertionReportsForTests()) codes.push_back(r.code);
    return codes;
}

void VLKAssertionResetForTests() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.reports.clear();
}
