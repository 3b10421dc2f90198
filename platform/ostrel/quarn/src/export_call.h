#pragma once
// What the calls of the engine's export side share: the failures and delays that a test or
// the writers' script planned for them.
#include "ostrel/quarn/result.h"
#include "script_state.h"

#include <cstdint>
#include <optional>

namespace ostrel::quarn::detail {

// Counts the call and raises what was planned for it: a test's failure (ostrel::testing::
// failCall, id 2004), then the writers' script's failure for the call and reference (its id
// and texts). A script failure that asks for a failed result is answered here instead when
// the call answers results (`answersResult`). Raises kExportScriptUnreadableId when the
// script file does not read.
std::optional<QOBOstResult> checkExportCall(Call& call, std::optional<std::uint32_t> reference,
                                            bool answersResult = false);

// Waits as planned for the call: the script's `delayMs` for it, then a test's delayCall.
void holdExportCall(const Call& call, std::optional<std::uint32_t> reference);

// A setter's scripted part: check, then hold.
inline void runExportCall(Call& call, std::optional<std::uint32_t> reference = std::nullopt) {
    checkExportCall(call, reference);
    holdExportCall(call, reference);
}

}  // namespace ostrel::quarn::detail
