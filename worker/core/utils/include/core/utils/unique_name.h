#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace zqk {

// How many times each name has been handed out, keyed by the name in upper case. The caller
// owns one per kind of name and per import, and must not share it between threads unlocked.
using NameCounters = std::unordered_map<std::wstring, std::uint32_t>;

// How a repeated name is told apart: "name-1" or "name(1)".
enum class UniqueNameStyle : int {
    Dash = 1,
    Parentheses = 2,
};

// Decodes the name (the fallback when the name decodes to nothing), drops leading white
// space and counts it case-insensitively: the first use keeps the name, the n-th repeat gets
// the suffix n in the given style. A name that is empty after all that gives the empty text
// and is not counted. A style other than the two listed is treated as Parentheses, so that
// the result stays unique.
std::wstring makeUniqueName(const std::wstring& name, const std::wstring& fallbackName, NameCounters& counters,
                            UniqueNameStyle style);

}  // namespace zqk
