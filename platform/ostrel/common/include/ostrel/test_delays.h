#pragma once
// Test control of the engine, both APIs: holding a call for a while before it does its work,
// so a test can interrupt the caller at a known point. Process-wide and thread-safe.
#include <cstddef>
#include <cstdint>
#include <string>

namespace ostrel::testing {

// Holds the nth call of `call` from now (1 = next) for `delayMs` milliseconds, after the call
// is counted (ostrel::testing::callCount) and before it answers. Honoured by the older API's
// "OpenFile" and by the newer API's export calls (the names the export script uses); a
// conversion's own delays come from its file's script.
void delayCall(const std::string& call, std::size_t nth, std::uint32_t delayMs);
// Forgets the delays not reached yet.
void clearDelays();

}  // namespace ostrel::testing
