#pragma once
// Test controls of the engine stand-in: failure injection and call records, by call name
// ("QOBOstTeskSystemInitGuard", ...). A failed call fails exactly as the engine would
// (raises QOBOstTeskError, or answers a failed result), so the caller's real failure path
// runs. State is process-wide and thread-safe.
#include <cstddef>
#include <string>
#include <vector>

#include "failplan/failure_plan.h"

namespace ostrel::testing {

// Fails `times` consecutive calls of `call`, starting with the nth call from now (1 = next).
void failCall(const std::string& call, std::size_t nth = 1, std::size_t times = 1);
// The same, but each failed call raises std::runtime_error, as a fault inside the engine that
// is none of its own errors would: callers' catch-all paths run.
void failCallWithStandardError(const std::string& call, std::size_t nth = 1, std::size_t times = 1);
// Calls of `call` since the last reset(), failed ones included.
std::size_t callCount(const std::string& call);
// Guards of the engine's set-up alive now.
std::size_t liveSystemInitGuards();
// Documents of either API alive now.
std::size_t liveDocuments();
// The threads ("main", else the kernel id) older-API documents were deleted on, in order.
std::vector<std::string> documentDeletionThreads();
// Read input product structures alive now (handles sharing one read count once).
std::size_t liveStructures();
// Import results alive now (copies sharing one result count once).
std::size_t liveResults();
// Read-out objects (visualization, PMI, misc, feature trees, entity references) alive now.
std::size_t liveReadOuts();
// Kernel entities restored by part imports and not released yet.
std::size_t livePartEntities();
// Forgets planned failures, counts and the deletion record (not the live counts: those
// follow the objects).
void reset();

}  // namespace ostrel::testing

namespace ostrel::detail {
// Counts the call; true when it must fail.
bool shouldFail(const char* call);
// The same for a call made very often: its record is found once (valid for the process's
// life), then each call costs one atomic count while nothing is planned for it.
using CallSite = failplan::FailurePlan::Site;
CallSite& callSite(const char* call);
bool shouldFail(CallSite& call);
}  // namespace ostrel::detail
