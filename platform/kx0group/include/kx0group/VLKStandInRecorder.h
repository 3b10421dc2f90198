#pragma once
// Shared machinery of the stand-ins: a call log in order, and "fail the Nth call of X".
#include <mutex>
#include <string>
#include <vector>

#include "failplan/failure_plan.h"

class VLKStandInRecorder {
public:
    void Record(std::string call);
    std::vector<std::string> Calls() const;
    // The Nth (1-based) call of `operation` from now on fails; 0 clears it.
    void FailNth(const std::string& operation, int n);
    // Counts one call of `operation` and tells whether it is the one to fail.
    bool CountAndCheckFailure(const std::string& operation);
    int CallCount(const std::string& operation) const;
    void Reset();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    failplan::FailurePlan failures_;
};
