#pragma once
// Failure injection for the stand-ins: "fail the Nth call of X from now".
// Each armed number counts the calls made after arming; 1 is the very next call.
#include <cstdint>
#include <mutex>
#include <set>

namespace NB {

class FailureSchedule {
public:
    // Arms a failure of the nth call from now (n >= 1; 0 is ignored).
    void FailCall(std::uint64_t nth);
    // Counts one call and tells whether it must fail.
    bool NextCallFails();
    // Forgets every armed failure.
    void Clear();

private:
    std::mutex mutex_;
    std::uint64_t calls_ = 0;
    std::set<std::uint64_t> failing_;
};

}  // namespace NB
