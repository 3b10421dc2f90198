#pragma once
// Test controls of the kernel stand-in: failure injection and call records.
//
// Every kernel call named here by its API name (e.g. "api_start_modeller",
// "api_restore_entity_list", "thread_work_base::initialize") passes one checkpoint that counts
// the call and may fail it. A failed call returns (or, for calls without an outcome, reports)
// tesk::injected_failure, exactly as a kernel failure would, so the caller's real failure path
// runs. State is process-wide and thread-safe.
#include <cstddef>
#include <string>

#include "failplan/failure_plan.h"

namespace tesk::testing {

// Fails `times` consecutive calls of `call`, starting with the nth call from now (1 = the next),
// with the error number `code` (tesk::interrupted makes the call report an interruption).
void failCall(const std::string& call, std::size_t nth = 1, std::size_t times = 1, int code = 103);
// Fails every call of `call` from the nth call on, until reset().
void failCallsFrom(const std::string& call, std::size_t nth = 1, int code = 103);
// Calls of `call` made since the last reset(), failed ones included.
std::size_t callCount(const std::string& call);
// Calls of `call` that were failed on purpose since the last reset().
std::size_t failedCount(const std::string& call);
// Forgets all planned failures, call counts and the outcomes handed to the problem list.
void reset();

}  // namespace tesk::testing

namespace tesk::detail {
using Checkpoint = failplan::FailurePlan::Site;
// The checkpoint every kernel call passes: counts the call; the error number it must fail
// with, or 0.
int plannedFailure(const char* call);
// The record of one call, valid for the process's life: a call made very often looks it up
// once and passes it here, which costs one atomic count while no failure is planned.
Checkpoint& checkpoint(const char* call);
int plannedFailure(Checkpoint& call);
inline bool shouldFail(const char* call) { return plannedFailure(call) != 0; }
}  // namespace tesk::detail
