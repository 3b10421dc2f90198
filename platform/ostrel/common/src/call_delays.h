#pragma once
// The engine's side of ostrel::testing::delayCall.

namespace ostrel::detail {

// Counts the call and sleeps when a test planned a delay for this one.
void holdIfPlanned(const char* call);

}  // namespace ostrel::detail
